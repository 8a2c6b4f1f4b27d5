-- SPDX-License-Identifier: GPL-3.0-or-later
-- Logs in on a board's serial console (getty and login, as on Debian or a
-- Raspberry Pi): waits for "login:", sends the user, waits for
-- "Password:", sends the password, and waits for the shell's prompt.
--
--   zelterminal --port /dev/ttyUSB0 -b 115200 --script examples/login.lua
--
-- Set user and password below (or in a copy of this file). A script can
-- read no files, so they cannot come from elsewhere.
user = user or "pi"
password = password or "raspberry"

-- An idle console shows no prompt: a line end wakes it.
if not expect("login:", 2) then
    send("\r")
    if not expect("login:", 10) then error("Kein „login:“ vom Board") end
end
send(user .. "\r")
if not expect("[Pp]assword:", 10) then error("Kein „Password:“ vom Board") end
send(password .. "\r")
-- "$ " for a user, "# " for root; "incorrect" when the pair was wrong.
local prompt = expect("[#$] $", 15) or expect("[#$] ", 1)
if not prompt then error("Anmeldung fehlgeschlagen") end
log("Angemeldet als " .. user)
