-- SPDX-License-Identifier: GPL-3.0-or-later
-- Stops U-Boot's automatic boot and leaves the board at its prompt: resets
-- the board, waits for "Hit any key to stop autoboot", sends a key, and
-- prints the environment once the prompt ("=> " or "U-Boot> ") is there.
--
--   zelterminal --port /dev/ttyUSB0 -b 115200 --script examples/uboot.lua

-- Many boards reset on a DTR pulse through their USB-serial chip; leave this
-- out for a board that is powered on by hand.
set_line{dtr = false}
sleep(100)
set_line{dtr = true}

if not expect("Hit any key to stop autoboot", 30) then error("Kein U-Boot gesehen") end
send(" ")
if not expect("=> ", 5) and not expect("U%-Boot> ", 1) then error("Keine U-Boot-Eingabe") end
send("printenv\r")
log("U-Boot angehalten")
