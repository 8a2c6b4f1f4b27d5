<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>AppDelegate</name>
    <message>
        <source>
Ein Terminal für serielle Leitungen.</source>
        <translation>
A terminal for serial lines.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>zelterminal: Bild „%1“ kann nicht geschrieben werden</source>
        <translation>zelterminal: cannot write the picture “%1”</translation>
    </message>
    <message>
        <source>Kein ZelTerminal hält den Anschluss.</source>
        <translation>No ZelTerminal holds the port.</translation>
    </message>
    <message>
        <source>Kein ZelTerminal hält den Anschluss „%1“.</source>
        <translation>No ZelTerminal holds the port “%1”.</translation>
    </message>
</context>
<context>
    <name>CaptureReader</name>
    <message>
        <source>Datei „%1“ kann nicht gelesen werden</source>
        <translation>cannot read the file “%1”</translation>
    </message>
    <message>
        <source>Datei „%1“ ist keine gewöhnliche Datei</source>
        <translation>the file “%1” is not a regular file</translation>
    </message>
    <message>
        <source>Datei „%1“ ist zu lang (mehr als 16 MiB ohne Längenangabe)</source>
        <translation>the file “%1” is too long (more than 16 MiB without a length)</translation>
    </message>
</context>
<context>
    <name>Colours</name>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>Dunkelgrau</source>
        <translation>Dark grey</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>Braun</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Rosa</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>ungültiger Wert „%1“ für „%2“</source>
        <translation>invalid value “%1” for “%2”</translation>
    </message>
    <message>
        <source>unbekannte Emulation „%1“</source>
        <translation>unknown emulation “%1”</translation>
    </message>
    <message>
        <source>unbekannte Option „%1“</source>
        <translation>unknown option “%1”</translation>
    </message>
    <message>
        <source>Option „%1“ braucht einen Wert</source>
        <translation>option “%1” needs a value</translation>
    </message>
    <message>
        <source>Option „%1“ nimmt keinen Wert</source>
        <translation>option “%1” takes no value</translation>
    </message>
    <message>
        <source>„--screenshot“ und „--screen-text“ gelten nur mit „--replay“</source>
        <translation>“--screenshot” and “--screen-text” apply only with “--replay”</translation>
    </message>
    <message>
        <source>„--release“ und „--take“ schließen einander aus</source>
        <translation>“--release” and “--take” exclude each other</translation>
    </message>
    <message>
        <source>„--release“ und „--take“ nehmen höchstens einen Anschluss</source>
        <translation>“--release” and “--take” take one port at most</translation>
    </message>
</context>
<context>
    <name>CommandLineFront</name>
    <message>
        <source>zelterminal: Datei „%1“ kann nicht geöffnet werden</source>
        <translation>zelterminal: cannot open the file “%1”</translation>
    </message>
</context>
<context>
    <name>CommandLineHelp</name>
    <message>
        <source>Aufruf: zelterminal [OPTIONEN] [GERÄT|DATEI...]</source>
        <translation>Usage: zelterminal [OPTIONS] [DEVICE|FILE...]</translation>
    </message>
    <message>
        <source>Ein serielles Terminal mit neun Emulationen. Ein Gerät wird ausgewählt</source>
        <translation>A serial terminal with nine emulations. A device is chosen and opened;</translation>
    </message>
    <message>
        <source>und geöffnet; jede andere Datei wird dem Programm als Ereignisdatei</source>
        <translation>any other file is handed to the program as an event file. File</translation>
    </message>
    <message>
        <source>  -b, --baud RATE          Geschwindigkeit in Baud</source>
        <translation>  -b, --baud RATE          speed in baud</translation>
    </message>
    <message>
        <source>  -s, --stopbits ZAHL      Stoppbits: 1 oder 2</source>
        <translation>  -s, --stopbits NUMBER    stop bits: 1 or 2</translation>
    </message>
    <message>
        <source>  -e, --echo               Tastatureingaben lokal anzeigen</source>
        <translation>  -e, --echo               show typed keys locally</translation>
    </message>
    <message>
        <source>  -t, --emulation NAME     Emulation: ein Name der Liste oder vt52, adm3a,</source>
        <translation>  -t, --emulation NAME     emulation: a name of the list or vt52, adm3a,</translation>
    </message>
    <message>
        <source>                           tvi950, soroc, hazeltine, tty, tty-noesc, zelterminal,</source>
        <translation>                           tvi950, soroc, hazeltine, tty, tty-noesc, zelterminal,</translation>
    </message>
    <message>
        <source>                           ansi, vt100</source>
        <translation>                           ansi, vt100</translation>
    </message>
    <message>
        <source>      --cr ART             Wagenrücklauf: newline oder column1</source>
        <translation>      --cr KIND            carriage return: newline or column1</translation>
    </message>
    <message>
        <source>      --rows 24            24 Zeilen wie das Original (25: ganzer Bildschirm)</source>
        <translation>      --rows 24            24 lines like the original (25: the whole screen)</translation>
    </message>
    <message>
        <source>      --original           die Emulation wie das Original: CR an den Zeilenanfang,</source>
        <translation>      --original           the emulation like the original: CR to the line start,</translation>
    </message>
    <message>
        <source>                           24 Zeilen, Tasten wie das Original (VT52: kein Umbruch)</source>
        <translation>                           24 lines, keys like the original (VT52: no wrap)</translation>
    </message>
    <message>
        <source>      --charset SATZ       Zeichensatz: latin1, utf8 oder cp437</source>
        <translation>      --charset SET        character set: latin1, utf8 or cp437</translation>
    </message>
    <message>
        <source>      --port PFAD          Gerät nach Pfad öffnen (auch Pseudo-Terminals) oder einen</source>
        <translation>      --port PATH          open a device by path (pseudo-terminals too) or a</translation>
    </message>
    <message>
        <source>                           Netzwerk-Anschluss: rfc2217://HOST:PORT, tcp://HOST:PORT</source>
        <translation>                           network port: rfc2217://HOST:PORT, tcp://HOST:PORT</translation>
    </message>
    <message>
        <source>      --demo               den eingebauten Demo-Rechner öffnen (ohne Hardware)</source>
        <translation>      --demo               open the built-in demo machine (no hardware needed)</translation>
    </message>
    <message>
        <source>  -l, --list               Anschlüsse mit Name, Gerätedatei und Treiber zeigen</source>
        <translation>  -l, --list               list the ports with name, device file and driver</translation>
    </message>
    <message>
        <source>      --log DATEI          alle empfangenen Bytes an DATEI anhängen</source>
        <translation>      --log FILE           append every received byte to FILE</translation>
    </message>
    <message>
        <source>      --replay DATEI       DATEI wie empfangen abspielen und beenden</source>
        <translation>      --replay FILE        play FILE as if received, then quit</translation>
    </message>
    <message>
        <source>      --screenshot PNG     nach dem Abspielen: Bild des Terminalfensters</source>
        <translation>      --screenshot PNG     after the replay: picture of the terminal window</translation>
    </message>
    <message>
        <source>      --screen-text TXT    nach dem Abspielen: Text des Terminalfensters</source>
        <translation>      --screen-text TXT    after the replay: text of the terminal window</translation>
    </message>
    <message>
        <source>  -v, --version            Version zeigen</source>
        <translation>  -v, --version            show the version</translation>
    </message>
    <message>
        <source>  -h, --help               diese Hilfe zeigen</source>
        <translation>  -h, --help               show this help</translation>
    </message>
    <message>
        <source>      --log-lines DATEI    die empfangenen Zeilen mit Zeitstempel als Text an DATEI</source>
        <translation>      --log-lines FILE     append every received line as text with its time stamp</translation>
    </message>
    <message>
        <source>                           anhängen (ein Ordner: der Name aus Anschluss und Startzeit)</source>
        <translation>                           to FILE (a folder: the name from port and start time)</translation>
    </message>
    <message>
        <source>      --script DATEI       ein Lua-Skript auf dem geöffneten Anschluss ausführen</source>
        <translation>      --script FILE        run a Lua script on the opened port</translation>
    </message>
    <message>
        <source>      --release [GERÄT]    dem laufenden ZelTerminal den Anschluss abnehmen (für</source>
        <translation>      --release [DEVICE]   make the running ZelTerminal let go of the port (for</translation>
    </message>
    <message>
        <source>                           ein Programm zum Flashen); endet, wenn er geschlossen ist</source>
        <translation>                           a flashing program); ends once it is closed</translation>
    </message>
    <message>
        <source>      --take [GERÄT]       den freigegebenen Anschluss wieder öffnen lassen</source>
        <translation>      --take [DEVICE]      make it open the released port again</translation>
    </message>
    <message>
        <source>      --size SPxZE         Größe (ANSI/VT100): Spalten x Zeilen, etwa 132x43, oder</source>
        <translation>      --size COLSxROWS     size (ANSI/VT100): columns x rows, such as 132x43, or</translation>
    </message>
    <message>
        <source>                           fenster: dem Fenster folgen</source>
        <translation>                           fenster: follow the window</translation>
    </message>
    <message>
        <source>übergeben. Dateiübertragung (XMODEM, YMODEM, ZMODEM mit lrzsz, Kermit mit</source>
        <translation>transfer (XMODEM, YMODEM, ZMODEM with lrzsz, Kermit with</translation>
    </message>
    <message>
        <source>gkermit) im Menü „Ablage“. Mehr in „man zelterminal“.</source>
        <translation>gkermit) is in the menu “File”. More in “man zelterminal”.</translation>
    </message>
    <message>
        <source>  -f, --flow ART           Flusskontrolle: none, rtscts, dtrdsr, dcd, xonxoff</source>
        <translation>  -f, --flow KIND          flow control: none, rtscts, dtrdsr, dcd, xonxoff</translation>
    </message>
    <message>
        <source>  -d, --databits ZAHL      Datenbits: 5, 6, 7 oder 8</source>
        <translation>  -d, --databits NUMBER    data bits: 5, 6, 7 or 8</translation>
    </message>
    <message>
        <source>  -y, --parity ART         Parität: none, odd, even, mark, space</source>
        <translation>  -y, --parity KIND        parity: none, odd, even, mark, space</translation>
    </message>
</context>
<context>
    <name>DemoScreens</name>
    <message>
        <source>Die sechzehn Farben:</source>
        <translation>The sixteen colours:</translation>
    </message>
    <message>
        <source>Die Zeichnung steht im Grafik-Fenster.</source>
        <translation>The drawing is in the graphics window.</translation>
    </message>
</context>
<context>
    <name>DemoSession</name>
    <message>
        <source>Befehle des Demo-Rechners:</source>
        <translation>Commands of the demo machine:</translation>
    </message>
    <message>
        <source>  hilfe        diese Liste</source>
        <translation>  help         this list</translation>
    </message>
    <message>
        <source>  farben       die sechzehn Farben (Emulation „ZelTerminal“)</source>
        <translation>  colours      the sixteen colours (emulation &quot;ZelTerminal&quot;)</translation>
    </message>
    <message>
        <source>  grafik       eine Zeichnung im Grafik-Fenster (Emulation „ZelTerminal“)</source>
        <translation>  graphics     a drawing in the graphics window (emulation &quot;ZelTerminal&quot;)</translation>
    </message>
    <message>
        <source>  test NAME    das Testbild einer Emulation (ohne NAME: die eingestellte):</source>
        <translation>  test NAME    the test screen of an emulation (without NAME: the one set):</translation>
    </message>
    <message>
        <source>               tty0, tty, vt52, soroc, hazeltine, adm3a, tvi950, zelterminal,</source>
        <translation>               tty0, tty, vt52, soroc, hazeltine, adm3a, tvi950, zelterminal,</translation>
    </message>
    <message>
        <source>               ansi</source>
        <translation>               ansi</translation>
    </message>
    <message>
        <source>  flut N       N KiB nummerierte Zeilen, so schnell es geht</source>
        <translation>  flood N      N KiB of numbered lines, as fast as it goes</translation>
    </message>
    <message>
        <source>  datum        Datum und Uhrzeit des Demo-Rechners</source>
        <translation>  date         date and time of the demo machine</translation>
    </message>
    <message>
        <source>%1 gibt es nur in der Emulation „ZelTerminal“ (Einstellungen).</source>
        <translation>%1 exist only in the emulation &quot;ZelTerminal&quot; (Preferences).</translation>
    </message>
    <message>
        <source>Sonntag</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Montag</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Dienstag</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Mittwoch</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Donnerstag</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Freitag</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>Samstag</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Januar</source>
        <translation>January</translation>
    </message>
    <message>
        <source>Februar</source>
        <translation>February</translation>
    </message>
    <message>
        <source>März</source>
        <translation>March</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Mai</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Juni</source>
        <translation>June</translation>
    </message>
    <message>
        <source>Juli</source>
        <translation>July</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Oktober</source>
        <translation>October</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation>December</translation>
    </message>
    <message>
        <source>Datum unbekannt</source>
        <translation>Date unknown</translation>
    </message>
    <message>
        <source>%1, %2. %3 %4, %5 Uhr</source>
        <translation>%1, %2 %3 %4, %5</translation>
    </message>
    <message>
        <source>Guten Tag! Hier ist der Demo-Rechner von ZelTerminal.</source>
        <translation>Hello! This is the demo machine of ZelTerminal.</translation>
    </message>
    <message>
        <source>„hilfe“ und Eingabetaste zeigt die Befehle.</source>
        <translation>&quot;help&quot; and Return shows the commands.</translation>
    </message>
    <message>
        <source>Farben</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Unbekannter Befehl „%1“ – „hilfe“ zeigt die Befehle.</source>
        <translation>Unknown command &quot;%1&quot; - &quot;help&quot; shows the commands.</translation>
    </message>
    <message>
        <source>Unbekannte Emulation „%1“ – „hilfe“ zeigt die Namen.</source>
        <translation>Unknown emulation &quot;%1&quot; - &quot;help&quot; shows the names.</translation>
    </message>
    <message>
        <source>Hinweis: eingestellt ist „%1“, das Testbild ist für „%2“.</source>
        <translation>Note: &quot;%1&quot; is set, the test screen is for &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Bitte „flut N“ mit N von 1 bis %1 (KiB).</source>
        <translation>Please &quot;flood N&quot; with N from 1 to %1 (KiB).</translation>
    </message>
    <message>
        <source>Zeile %1 von %2 </source>
        <translation>Line %1 of %2 </translation>
    </message>
    <message>
        <source>Befehl&gt; </source>
        <translation>Command&gt; </translation>
    </message>
</context>
<context>
    <name>FilePanels</name>
    <message>
        <source>Wählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>FileTransfer</name>
    <message>
        <source>Dateiübertragung nicht möglich: Das Programm „%1“ fehlt. Bitte das Paket „%2“ installieren.</source>
        <translation>File transfer not possible: the program “%1” is missing. Please install the package “%2”.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: Es ist keine Verbindung offen.</source>
        <translation>File transfer not possible: no connection is open.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: Keine Datei gewählt.</source>
        <translation>File transfer not possible: no file chosen.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: XMODEM überträgt nur eine Datei.</source>
        <translation>File transfer not possible: XMODEM transfers one file only.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: Die Datei „%1“ kann nicht gelesen werden.</source>
        <translation>File transfer not possible: the file “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: „%1“ ist kein zulässiger Dateiname.</source>
        <translation>File transfer not possible: “%1” is not a valid file name.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: In den Ordner „%1“ kann nicht geschrieben werden.</source>
        <translation>File transfer not possible: the folder “%1” cannot be written to.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: %1</source>
        <translation>File transfer not possible: %1</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen.</source>
        <translation>Transfer cancelled.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: Die Verbindung ist getrennt.</source>
        <translation>Transfer failed: the connection is closed.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: %1 kann nicht in den Ordner „%2“ gelegt werden.</source>
        <translation>Transfer failed: %1 cannot be put into the folder “%2”.</translation>
    </message>
</context>
<context>
    <name>HandOff</name>
    <message>
        <source>Der Name des Anschlusses ist zu lang.</source>
        <translation>The port&apos;s name is too long.</translation>
    </message>
</context>
<context>
    <name>HistorySearch</name>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Groß-/Kleinschreibung beachten</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>Nicht gefunden</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>InstanceServer</name>
    <message>
        <source>Das ZelTerminal hat nicht rechtzeitig geantwortet.</source>
        <translation>ZelTerminal did not answer in time.</translation>
    </message>
    <message>
        <source>Kein ZelTerminal hält den Anschluss.</source>
        <translation>No ZelTerminal holds the port.</translation>
    </message>
</context>
<context>
    <name>Interface</name>
    <message>
        <source>Fenster %1</source>
        <translation>Window %1</translation>
    </message>
    <message>
        <source>Virtueller Drucker</source>
        <translation>Virtual Printer</translation>
    </message>
    <message>
        <source>Systemkonsole</source>
        <translation>System Console</translation>
    </message>
    <message>
        <source>Zwischenablage</source>
        <translation>Clipboard</translation>
    </message>
</context>
<context>
    <name>MacroBar</name>
    <message>
        <source>Makros…</source>
        <translation>Macros…</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Das laufende Makro abbrechen (Esc)</source>
        <translation>Stop the running macro (Esc)</translation>
    </message>
    <message>
        <source>Makro %1</source>
        <translation>Macro %1</translation>
    </message>
</context>
<context>
    <name>MacroDialog</name>
    <message>
        <source>Makros – %1</source>
        <translation>Macros – %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Schritte:</source>
        <translation>Steps:</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zeile %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
</context>
<context>
    <name>Macros</name>
    <message>
        <source>Zeile zu lang</source>
        <translation>line too long</translation>
    </message>
    <message>
        <source>zu viele Schritte</source>
        <translation>too many steps</translation>
    </message>
    <message>
        <source>„send“ braucht einen Text (mit \r, \n, \xHH)</source>
        <translation>“send” needs a text (with \r, \n, \xHH)</translation>
    </message>
    <message>
        <source>„wait“ braucht Millisekunden und einen Text</source>
        <translation>“wait” needs milliseconds and a text</translation>
    </message>
    <message>
        <source>„pause“ braucht Millisekunden (bis 600000)</source>
        <translation>“pause” needs milliseconds (up to 600000)</translation>
    </message>
    <message>
        <source>unbekannter Schritt „%1“ (send, wait, pause)</source>
        <translation>unknown step “%1” (send, wait, pause)</translation>
    </message>
</context>
<context>
    <name>MainProgram</name>
    <message>
        <source>Serielles Terminal für Linux</source>
        <translation>Serial terminal for Linux</translation>
    </message>
    <message>
        <source>Terminal-Emulation</source>
        <translation>Terminal emulation</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ZelTerminal – Verbindung</source>
        <translation>ZelTerminal – Connection</translation>
    </message>
    <message>
        <source>Anschluss wählen</source>
        <translation>Choose a Port</translation>
    </message>
    <message>
        <source>Netzwerk-Anschluss…</source>
        <translation>Network Port…</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Feld behalten</source>
        <translation>Keep text</translation>
    </message>
    <message>
        <source>Kein Anschluss gewählt</source>
        <translation>No port chosen</translation>
    </message>
    <message>
        <source>Text zum Senden</source>
        <translation>Text to send</translation>
    </message>
    <message>
        <source>Zeilenende</source>
        <translation>Line end</translation>
    </message>
    <message>
        <source>Das Feld als Hex-Bytes senden, z. B. 48 65 6c 6c 6f 0d</source>
        <translation>Send the field as hex bytes, e.g. 48 65 6c 6c 6f 0d</translation>
    </message>
    <message>
        <source>Das Feld nach dem Senden nicht leeren</source>
        <translation>Do not clear the field after sending</translation>
    </message>
    <message>
        <source>Anschluss:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Einen Anschluss auf einem anderen Rechner hinzufügen (ser2net, RFC 2217 oder TCP)</source>
        <translation>Add a port on another machine (ser2net, RFC 2217 or TCP)</translation>
    </message>
    <message>
        <source>Empfangene Daten:</source>
        <translation>Received data:</translation>
    </message>
    <message>
        <source>Netzwerk-Anschluss</source>
        <translation>Network Port</translation>
    </message>
    <message>
        <source>Die Verbindung mit „%1“ ist offen. Trennen und „%2“ wählen, oder „%2“ nur zur Anschlussliste hinzufügen?</source>
        <translation>The connection to “%1” is open. Disconnect and choose “%2”, or only add “%2” to the list of ports?</translation>
    </message>
    <message>
        <source>Trennen und wählen</source>
        <translation>Disconnect and Choose</translation>
    </message>
    <message>
        <source>Nur zur Liste</source>
        <translation>Only Add to List</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Fenster %1 zeigen</source>
        <translation>Show Window %1</translation>
    </message>
    <message>
        <source>Fenster %1 ausblenden</source>
        <translation>Hide Window %1</translation>
    </message>
    <message>
        <source>Über ZelTerminal</source>
        <translation>About ZelTerminal</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ablage</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Reset seriellen Anschluß</source>
        <translation>Reset Serial Port</translation>
    </message>
    <message>
        <source>Break senden</source>
        <translation>Send Break</translation>
    </message>
    <message>
        <source>Grafik-Fenster löschen</source>
        <translation>Clear Graphics Window</translation>
    </message>
    <message>
        <source>ZelTerminal-Fenster löschen</source>
        <translation>Clear ZelTerminal Window</translation>
    </message>
    <message>
        <source>Datei senden…</source>
        <translation>Send File…</translation>
    </message>
    <message>
        <source>Datei übertragen…</source>
        <translation>Transfer File…</translation>
    </message>
    <message>
        <source>Datei empfangen…</source>
        <translation>Receive File…</translation>
    </message>
    <message>
        <source>Mitschnitt starten…</source>
        <translation>Start Capture…</translation>
    </message>
    <message>
        <source>Mitschnitt beenden</source>
        <translation>Stop Capture</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Bild kopieren</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>Text kopieren</source>
        <translation>Copy Text</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Drucker löschen</source>
        <translation>Clear Printer</translation>
    </message>
    <message>
        <source>Konsole löschen</source>
        <translation>Clear Console</translation>
    </message>
    <message>
        <source>Fensteraktion</source>
        <translation>Window Action</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Alle Fenster ausblenden</source>
        <translation>Hide All Windows</translation>
    </message>
    <message>
        <source>Vorderes Fenster ausblenden</source>
        <translation>Hide Front Window</translation>
    </message>
    <message>
        <source>Verbindung zeigen</source>
        <translation>Show Connection</translation>
    </message>
    <message>
        <source>Verbindung ausblenden</source>
        <translation>Hide Connection</translation>
    </message>
    <message>
        <source>Einstellungen zeigen</source>
        <translation>Show Preferences</translation>
    </message>
    <message>
        <source>Einstellungen ausblenden</source>
        <translation>Hide Preferences</translation>
    </message>
    <message>
        <source>Drucker zeigen</source>
        <translation>Show Printer</translation>
    </message>
    <message>
        <source>Drucker ausblenden</source>
        <translation>Hide Printer</translation>
    </message>
    <message>
        <source>Zwischenablage zeigen</source>
        <translation>Show Clipboard</translation>
    </message>
    <message>
        <source>Zwischenablage ausblenden</source>
        <translation>Hide Clipboard</translation>
    </message>
    <message>
        <source>Systemkonsole zeigen</source>
        <translation>Show System Console</translation>
    </message>
    <message>
        <source>Systemkonsole ausblenden</source>
        <translation>Hide System Console</translation>
    </message>
    <message>
        <source>Protokoll starten…</source>
        <translation>Start Line Log…</translation>
    </message>
    <message>
        <source>Protokoll beenden</source>
        <translation>Stop Line Log</translation>
    </message>
    <message>
        <source>Plotter</source>
        <translation>Plotter</translation>
    </message>
    <message>
        <source>Verlauf löschen</source>
        <translation>Clear History</translation>
    </message>
    <message>
        <source>Verlauf sichern…</source>
        <translation>Save History…</translation>
    </message>
    <message>
        <source>Board zurücksetzen</source>
        <translation>Reset board</translation>
    </message>
    <message>
        <source>Anschluss freigeben</source>
        <translation>Release port</translation>
    </message>
    <message>
        <source>Anschluss übernehmen</source>
        <translation>Take port back</translation>
    </message>
    <message>
        <source>Skript ausführen…</source>
        <translation>Run script…</translation>
    </message>
    <message>
        <source>Skript abbrechen</source>
        <translation>Stop script</translation>
    </message>
</context>
<context>
    <name>MenuBar</name>
    <message>
        <source>Über ZelTerminal</source>
        <translation>About ZelTerminal</translation>
    </message>
    <message>
        <source>ZelTerminal
Ein Terminal für serielle Leitungen.</source>
        <translation>ZelTerminal
A terminal for serial lines.</translation>
    </message>
</context>
<context>
    <name>MonitorView</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Beides</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>beides</source>
        <translation>both</translation>
    </message>
    <message>
        <source>nur Empfangenes</source>
        <translation>received only</translation>
    </message>
    <message>
        <source>nur Gesendetes</source>
        <translation>sent only</translation>
    </message>
    <message>
        <source>Zeit seit vorigem Burst</source>
        <translation>Time since previous burst</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Monitor sichern…</source>
        <translation>Save Monitor…</translation>
    </message>
    <message>
        <source>Eine längere Pause beginnt einen neuen Burst</source>
        <translation>A longer pause starts a new burst</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>Gap:</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>… %1 Bursts nicht angezeigt …</source>
        <translation>… %1 bursts not shown …</translation>
    </message>
    <message>
        <source>Monitor sichern</source>
        <translation>Save Monitor</translation>
    </message>
    <message>
        <source>Der Monitor konnte nicht gesichert werden.</source>
        <translation>The monitor could not be saved.</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>… %1 Zeilen nicht angezeigt …</source>
        <translation>… %1 lines not shown …</translation>
    </message>
    <message>
        <source>Zeit seit voriger Zeile</source>
        <translation>Time since previous line</translation>
    </message>
</context>
<context>
    <name>NetworkPortDialog</name>
    <message>
        <source>RFC 2217 (Telnet mit Leitungssteuerung)</source>
        <translation>RFC 2217 (Telnet with line control)</translation>
    </message>
    <message>
        <source>TCP (nur die Bytes)</source>
        <translation>TCP (bytes only)</translation>
    </message>
    <message>
        <source>Netzwerk-Anschluss</source>
        <translation>Network Port</translation>
    </message>
    <message>
        <source>Rechnername, IPv4- oder IPv6-Adresse</source>
        <translation>Host name, IPv4 or IPv6 address</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Rechner:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Art:</source>
        <translation>Kind:</translation>
    </message>
</context>
<context>
    <name>NetworkProblems</name>
    <message>
        <source>Rechner von %1 nicht gefunden oder nicht erreichbar</source>
        <translation>The host of %1 was not found or cannot be reached</translation>
    </message>
    <message>
        <source>%1 lehnt die Verbindung ab – läuft dort ser2net oder ein Terminal-Server?</source>
        <translation>%1 refuses the connection – is ser2net or a terminal server running there?</translation>
    </message>
    <message>
        <source>%1 antwortet nicht (keine Verbindung nach 5 Sekunden)</source>
        <translation>%1 does not answer (no connection after 5 seconds)</translation>
    </message>
    <message>
        <source>Verbindung zu %1 wurde von der Gegenseite getrennt</source>
        <translation>The connection to %1 was closed by the far end</translation>
    </message>
    <message>
        <source>%1 versteht die COM-Port-Steuerung (RFC 2217) nicht: Geschwindigkeit und Leitungseinstellungen gelten dort nicht, die Verbindung läuft als einfaches Telnet weiter</source>
        <translation>%1 does not understand the COM port control (RFC 2217): speed and line settings do not apply there, the connection goes on as plain Telnet</translation>
    </message>
    <message>
        <source>Verbindung zu %1 getrennt: die Gegenseite handelt ohne Ende Telnet-Optionen aus (über %2 Befehle in einer Sekunde)</source>
        <translation>Connection to %1 closed: the far end negotiates Telnet options without end (over %2 commands in one second)</translation>
    </message>
</context>
<context>
    <name>Paste</name>
    <message>
        <source>%1 Zeilen einfügen?</source>
        <translation>Paste %1 lines?</translation>
    </message>
</context>
<context>
    <name>PasteAction</name>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>PlotterWindow</name>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Anhalten</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Als CSV sichern…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>Plotter</source>
        <translation>Plotter</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Zeitachse:</source>
        <translation>Time axis:</translation>
    </message>
    <message>
        <source>Y-Bereich:</source>
        <translation>Y range:</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Als CSV sichern</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht geschrieben werden.</source>
        <translation>The file “%1” cannot be written.</translation>
    </message>
</context>
<context>
    <name>PortProblems</name>
    <message>
        <source>Verbindung fehlgeschlagen</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Verbindung verloren</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>%1 (Fehler %2)</source>
        <translation>%1 (error %2)</translation>
    </message>
    <message>
        <source>%1 ist belegt: ein anderes Programm hat den Anschluss geöffnet</source>
        <translation>%1 is busy: another program has opened the port</translation>
    </message>
    <message>
        <source>%1 ist belegt: geöffnet von %2</source>
        <translation>%1 is busy: opened by %2</translation>
    </message>
    <message>
        <source>Keine Berechtigung für %1 – Mitglied der Gruppe %2 werden (sudo usermod -aG %2 $USER) und neu anmelden</source>
        <translation>No permission for %1 – join the group %2 (sudo usermod -aG %2 $USER) and log in again</translation>
    </message>
    <message>
        <source>Gerät %1 nicht gefunden – ist es angeschlossen?</source>
        <translation>Device %1 not found – is it plugged in?</translation>
    </message>
    <message>
        <source>%1 antwortet nicht: Ein-/Ausgabefehler</source>
        <translation>%1 does not answer: input/output error</translation>
    </message>
    <message>
        <source>%1 konnte nicht geöffnet werden: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
    <message>
        <source>Fehler an %1: %2</source>
        <translation>Error on %1: %2</translation>
    </message>
    <message>
        <source>Verbindung zu %1 verloren – Gegenstelle beendet oder Netz unterbrochen</source>
        <translation>Connection to %1 lost – the far end ended or the network is down</translation>
    </message>
    <message>
        <source>Verbindung zu „%1“ (%2) verloren – Gerät entfernt oder Leitung getrennt</source>
        <translation>Connection to “%1” (%2) lost – device removed or line cut</translation>
    </message>
    <message>
        <source>Gerät „%1“ (%2) wurde entfernt</source>
        <translation>Device “%1” (%2) was removed</translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <source>Echo durch den Treiber</source>
        <translation>Echo by the driver</translation>
    </message>
    <message>
        <source>Tastatur-Echo</source>
        <translation>Keyboard echo</translation>
    </message>
    <message>
        <source>Steuerzeichen anzeigen</source>
        <translation>Show control characters</translation>
    </message>
    <message>
        <source>LF nach CR ignorieren</source>
        <translation>Ignore LF after CR</translation>
    </message>
    <message>
        <source>LF als CR</source>
        <translation>LF as CR</translation>
    </message>
    <message>
        <source>CR nur an den Zeilenanfang</source>
        <translation>CR only to the start of the line</translation>
    </message>
    <message>
        <source>24 Zeilen wie das Original</source>
        <translation>24 lines like the original</translation>
    </message>
    <message>
        <source>Tasten wie das Original</source>
        <translation>Keys like the original</translation>
    </message>
    <message>
        <source>Kein Umbruch am Zeilenende</source>
        <translation>No wrap at the end of the line</translation>
    </message>
    <message>
        <source>ZMODEM automatisch empfangen</source>
        <translation>Receive ZMODEM automatically</translation>
    </message>
    <message>
        <source>ZMODEM ohne Nachfrage</source>
        <translation>ZMODEM without asking</translation>
    </message>
    <message>
        <source>Kopie auf den Drucker</source>
        <translation>Copy to the printer</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ungerade</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Leitung</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Geschwindigkeit (Baud):</source>
        <translation>Speed (baud):</translation>
    </message>
    <message>
        <source>Stoppbits:</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>Parität:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>Flusskontrolle:</source>
        <translation>Flow control:</translation>
    </message>
    <message>
        <source>Zeichensatz:</source>
        <translation>Character set:</translation>
    </message>
    <message>
        <source>Textfarbe:</source>
        <translation>Text colour:</translation>
    </message>
    <message>
        <source>Hintergrundfarbe:</source>
        <translation>Background colour:</translation>
    </message>
    <message>
        <source>Wie das Original</source>
        <translation>Like the Original</translation>
    </message>
    <message>
        <source>Eingänge:</source>
        <translation>Inputs:</translation>
    </message>
    <message>
        <source>Automatisch wieder verbinden</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>Einstellungen – Voreinstellungen für neue Anschlüsse</source>
        <translation>Preferences – Defaults for New Ports</translation>
    </message>
    <message>
        <source>Immer 1 (Mark)</source>
        <translation>Always 1 (mark)</translation>
    </message>
    <message>
        <source>Immer 0 (Space)</source>
        <translation>Always 0 (space)</translation>
    </message>
    <message>
        <source>Datenbits:</source>
        <translation>Data bits:</translation>
    </message>
    <message>
        <source>Ein TCP-Anschluss überträgt nur die Bytes: Geschwindigkeit, Datenbits, Stoppbits, Parität und Flusskontrolle stellt die Gegenstelle ein</source>
        <translation>A TCP port carries the bytes only: speed, data bits, stop bits, parity and flow control are set at the far end</translation>
    </message>
    <message>
        <source>132 Spalten auf Anfrage</source>
        <translation>132 columns on request</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Zeilen im Verlauf:</source>
        <translation>Lines of history:</translation>
    </message>
    <message>
        <source>Beim Öffnen nicht zurücksetzen</source>
        <translation>Do not reset on open</translation>
    </message>
    <message>
        <source>Board zurücksetzen:</source>
        <translation>Reset board:</translation>
    </message>
    <message>
        <source>Eigene Folge:</source>
        <translation>Own sequence:</translation>
    </message>
    <message>
        <source>Nach Freigabe automatisch übernehmen</source>
        <translation>Take back automatically after a release</translation>
    </message>
</context>
<context>
    <name>ProgramView</name>
    <message>
        <source>%1 neue Zeilen</source>
        <translation>%1 new lines</translation>
    </message>
    <message>
        <source>1 neue Zeile</source>
        <translation>1 new line</translation>
    </message>
</context>
<context>
    <name>QtPlatform</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All Files (*)</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>ReceiveCapture</name>
    <message>
        <source>auf dem Datenträger ist kein Platz mehr</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>das Speicherkontingent ist erschöpft</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>die Datei ist zu groß geworden</source>
        <translation>the file has grown too large</translation>
    </message>
    <message>
        <source>beim Schreiben ist ein Ein-/Ausgabefehler aufgetreten</source>
        <translation>an input/output error occurred while writing</translation>
    </message>
    <message>
        <source>die Datei oder ihr Ordner wurde gelöscht</source>
        <translation>the file or its folder was deleted</translation>
    </message>
    <message>
        <source>die Datei kann nicht mehr geschrieben werden</source>
        <translation>the file can no longer be written</translation>
    </message>
    <message>
        <source>Der Mitschnitt in „%1“ wurde beendet: %2.</source>
        <translation>The capture into “%1” was stopped: %2.</translation>
    </message>
    <message>
        <source>Das Protokoll in „%1“ wurde beendet: %2.</source>
        <translation>The line log in “%1” was stopped: %2.</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>das Programm ist nicht gestartet</source>
        <translation>the program did not start</translation>
    </message>
    <message>
        <source>das Terminalfenster kann nicht eingerichtet werden (keine Schrift in „%1“)</source>
        <translation>the terminal window cannot be set up (no font in “%1”)</translation>
    </message>
    <message>
        <source>das Programm hat die Aufzeichnung nicht ausgegeben</source>
        <translation>the program did not print the recording</translation>
    </message>
    <message>
        <source>Datei „%1“ kann nicht geschrieben werden</source>
        <translation>cannot write the file “%1”</translation>
    </message>
</context>
<context>
    <name>ResetSequence</name>
    <message>
        <source>DTR-Impuls (Arduino)</source>
        <translation>DTR pulse (Arduino)</translation>
    </message>
    <message>
        <source>ESP32/ESP8266 (RTS/DTR)</source>
        <translation>ESP32/ESP8266 (RTS/DTR)</translation>
    </message>
    <message>
        <source>eigene Folge</source>
        <translation>own sequence</translation>
    </message>
</context>
<context>
    <name>SendFileDialog</name>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Nur gewöhnliche Dateien können gesendet werden, keine Geräte, FIFOs oder Ordner.</source>
        <translation>Only regular files can be sent, no devices, FIFOs or folders.</translation>
    </message>
    <message>
        <source>Datei senden</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>Auswählen…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>wie in der Datei</source>
        <translation>as in the file</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Datei:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Pause je Zeichen:</source>
        <translation>Delay per character:</translation>
    </message>
    <message>
        <source>Pause je Zeile:</source>
        <translation>Delay per line:</translation>
    </message>
    <message>
        <source>Zeilenenden:</source>
        <translation>Line ends:</translation>
    </message>
    <message>
        <source>Sende …</source>
        <translation>Sending …</translation>
    </message>
    <message>
        <source>Gesendet: %1 Bytes.</source>
        <translation>Sent: %1 bytes.</translation>
    </message>
    <message>
        <source>Abgebrochen nach %1 Bytes.</source>
        <translation>Cancelled after %1 bytes.</translation>
    </message>
    <message>
        <source>Senden fehlgeschlagen nach %1 Bytes (keine Verbindung?).</source>
        <translation>Sending failed after %1 bytes (no connection?).</translation>
    </message>
</context>
<context>
    <name>SendLine</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>SerialConnection</name>
    <message>
        <source>ZelTerminal Grafikfenster</source>
        <translation>ZelTerminal Graphics Window</translation>
    </message>
</context>
<context>
    <name>SessionActions</name>
    <message>
        <source>Mitschnitt starten</source>
        <translation>Start Capture</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>mitschnitt.cap</source>
        <translation>capture.cap</translation>
    </message>
    <message>
        <source>Auch die gesendeten Bytes mitschneiden (in eine Datei gleichen Namens mit „.gesendet“)</source>
        <translation>Capture the sent bytes too (into a file of the same name with “.gesendet”)</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht geschrieben werden.</source>
        <translation>The file “%1” cannot be written.</translation>
    </message>
    <message>
        <source>Mitschnitt beendet</source>
        <translation>Capture Ended</translation>
    </message>
    <message>
        <source>Protokoll starten</source>
        <translation>Start Line Log</translation>
    </message>
    <message>
        <source>Protokoll (*.log)</source>
        <translation>Line log (*.log)</translation>
    </message>
    <message>
        <source>Skript ausführen</source>
        <translation>Run script</translation>
    </message>
    <message>
        <source>Lua-Skripte (*.lua);;Alle Dateien (*)</source>
        <translation>Lua scripts (*.lua);;All files (*)</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>zelterminal: nur ein Gerät kann geöffnet werden („%1“, „%2“)</source>
        <translation>zelterminal: only one device can be opened (“%1”, “%2”)</translation>
    </message>
</context>
<context>
    <name>TransferDialogs</name>
    <message>
        <source>Es ist keine Verbindung offen.</source>
        <translation>No connection is open.</translation>
    </message>
    <message>
        <source>Es läuft schon eine Übertragung.</source>
        <translation>A transfer is running already.</translation>
    </message>
    <message>
        <source>Dateiübertragung</source>
        <translation>File Transfer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Datei übertragen</source>
        <translation>Transfer File</translation>
    </message>
    <message>
        <source>Datei empfangen</source>
        <translation>Receive File</translation>
    </message>
    <message>
        <source>Datei: –</source>
        <translation>File: –</translation>
    </message>
    <message>
        <source>Geschwindigkeit: –</source>
        <translation>Speed: –</translation>
    </message>
    <message>
        <source>Zeit: –</source>
        <translation>Time: –</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Protokoll:</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Übertragen</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Dateien wählen…</source>
        <translation>Choose Files…</translation>
    </message>
    <message>
        <source>Dateien:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>XMODEM überträgt nur eine Datei; bitte YMODEM oder ZMODEM wählen.</source>
        <translation>XMODEM transfers one file only; please choose YMODEM or ZMODEM.</translation>
    </message>
    <message>
        <source>Empfangen</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>Wählen…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>nur XMODEM: Name der Datei</source>
        <translation>XMODEM only: name of the file</translation>
    </message>
    <message>
        <source>Dateiname:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Wählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Den Ordner „%1“ gibt es nicht.</source>
        <translation>The folder “%1” does not exist.</translation>
    </message>
    <message>
        <source>Binär</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>Text (Zeilenenden umsetzen)</source>
        <translation>Text (line ends converted)</translation>
    </message>
    <message>
        <source>Modus:</source>
        <translation>Mode:</translation>
    </message>
</context>
<context>
    <name>TransferFigures</name>
    <message>
        <source>Datei: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Geschwindigkeit: %1</source>
        <translation>Speed: %1</translation>
    </message>
    <message>
        <source>Zeit: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>%1 von %2 (%3 %)</source>
        <translation>%1 of %2 (%3 %)</translation>
    </message>
</context>
<context>
    <name>TransferProtocol</name>
    <message>
        <source>XMODEM (Prüfsumme)</source>
        <translation>XMODEM (checksum)</translation>
    </message>
</context>
<context>
    <name>TransferSession</name>
    <message>
        <source>Gegenstelle möchte Dateien senden (ZMODEM). Annehmen?</source>
        <translation>The far end wants to send files (ZMODEM). Accept?</translation>
    </message>
    <message>
        <source>Immer für diesen Anschluss</source>
        <translation>Always for this port</translation>
    </message>
    <message>
        <source>Dateien empfangen</source>
        <translation>Receive Files</translation>
    </message>
</context>
<context>
    <name>TransferTexts</name>
    <message>
        <source>Übertragung fehlgeschlagen.</source>
        <translation>Transfer failed.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: Zeitüberschreitung, die Gegenseite antwortet nicht.</source>
        <translation>Transfer failed: timeout, the far end does not answer.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: zu viele Fehler auf der Leitung.</source>
        <translation>Transfer failed: too many errors on the line.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: von der Gegenseite abgebrochen.</source>
        <translation>Transfer failed: cancelled by the far end.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: Die Datei gibt es auf der Gegenseite schon.</source>
        <translation>Transfer failed: the file exists on the far end already.</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: Auf dem Datenträger ist kein Platz mehr.</source>
        <translation>Transfer failed: the disk is full.</translation>
    </message>
    <message>
        <source>kein zulässiger Dateiname</source>
        <translation>not a valid file name</translation>
    </message>
    <message>
        <source>der Name kam in dieser Sendung schon vor</source>
        <translation>the name came before in this transfer</translation>
    </message>
    <message>
        <source>der Name ist zu lang</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>die Datei kann nicht angelegt werden</source>
        <translation>the file cannot be created</translation>
    </message>
    <message>
        <source>von der Gegenseite abgelehnt</source>
        <translation>refused by the far end</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Übertragung beendet: %1, %2 Bytes in %3 s</source>
        <translation>Transfer finished: %1, %2 bytes in %3 s</translation>
    </message>
    <message>
        <source>Übertragung abgebrochen: Auf dem Datenträger blieben weniger als %1 MiB frei.</source>
        <translation>Transfer cancelled: less than %1 MiB were left free on the disk.</translation>
    </message>
    <message>
        <source>Dateiübertragung nicht möglich: Auf dem Datenträger sind weniger als %1 MiB frei.</source>
        <translation>File transfer not possible: less than %1 MiB are free on the disk.</translation>
    </message>
    <message>
        <source> und %1 weitere</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>Übertragung unvollständig: %1, %2 Bytes in %3 s</source>
        <translation>Transfer incomplete: %1, %2 bytes in %3 s</translation>
    </message>
    <message>
        <source>, gespeichert in %1</source>
        <translation>, saved in %1</translation>
    </message>
    <message>
        <source>. Geänderte Namen: %1 (Steuerzeichen und ungültige Zeichen durch „_“ ersetzt, „-“ am Anfang durch „_-“)</source>
        <translation>. Changed names: %1 (control and invalid characters replaced by “_”, a leading “-” by “_-”)</translation>
    </message>
    <message>
        <source>Übertragung fehlgeschlagen: </source>
        <translation>Transfer failed: </translation>
    </message>
    <message>
        <source>Nicht empfangen: </source>
        <translation>Not received: </translation>
    </message>
    <message>
        <source>Nicht übertragen: </source>
        <translation>Not transferred: </translation>
    </message>
</context>
<context>
    <name>ZelTerminalController</name>
    <message>
        <source>Anschluss wählen</source>
        <translation>Choose a Port</translation>
    </message>
    <message>
        <source>Warte auf Gerät…</source>
        <translation>Waiting for Device…</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>einfaches Telnet</source>
        <translation>plain Telnet</translation>
    </message>
    <message>
        <source>ZelTerminal • Verbunden mit „%1“ • %2</source>
        <translation>ZelTerminal • Connected to “%1” • %2</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Reset ausführen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Serielles Gerät angeschlossen</source>
        <translation>Serial Device Connected</translation>
    </message>
    <message>
        <source>Serielles Gerät %1 wurde an Ihren Computer angeschlossen.</source>
        <translation>Serial device %1 was connected to your computer.</translation>
    </message>
    <message>
        <source>Serielles Gerät entfernt</source>
        <translation>Serial Device Removed</translation>
    </message>
    <message>
        <source>Serielles Gerät %1 wurde von Ihren Computer entfernt.</source>
        <translation>Serial device %1 was removed from your computer.</translation>
    </message>
    <message>
        <source>Kein Anschluss ist geöffnet.</source>
        <translation>No port is open.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Folge zum Zurücksetzen (etwa „DTR=0 RTS=1 wait 100 RTS=0“).</source>
        <translation>“%1” is no reset sequence (such as “DTR=0 RTS=1 wait 100 RTS=0”).</translation>
    </message>
    <message>
        <source>Makro „%1“ fertig.</source>
        <translation>Macro “%1” done.</translation>
    </message>
    <message>
        <source>Makro „%1“ abgebrochen.</source>
        <translation>Macro “%1” stopped.</translation>
    </message>
    <message>
        <source>Makro „%1“: der erwartete Text kam nicht rechtzeitig.</source>
        <translation>Macro “%1”: the awaited text did not come in time.</translation>
    </message>
    <message>
        <source>Makro „%1“: keine Verbindung.</source>
        <translation>Macro “%1”: no connection.</translation>
    </message>
    <message>
        <source>Ein Makro läuft schon (Esc bricht es ab).</source>
        <translation>A macro is running already (Esc stops it).</translation>
    </message>
    <message>
        <source>Makro %1 ist leer.</source>
        <translation>Macro %1 is empty.</translation>
    </message>
    <message>
        <source>Makro %1</source>
        <translation>Macro %1</translation>
    </message>
    <message>
        <source>Makro „%1“, Zeile %2: %3</source>
        <translation>Macro “%1”, line %2: %3</translation>
    </message>
    <message>
        <source>Makro „%1“ läuft (Esc bricht es ab).</source>
        <translation>Macro “%1” running (Esc stops it).</translation>
    </message>
    <message>
        <source>Freigegeben – wartet</source>
        <translation>Released – waiting</translation>
    </message>
    <message>
        <source>Der Anschluss ist nicht freigegeben.</source>
        <translation>The port is not released.</translation>
    </message>
    <message>
        <source>Der Anschluss wird gerade übernommen.</source>
        <translation>The port is being taken back.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take back</translation>
    </message>
    <message>
        <source>Der Anschluss wird gerade freigegeben.</source>
        <translation>The port is being released.</translation>
    </message>
    <message>
        <source>Ein Skript läuft schon.</source>
        <translation>A script is running already.</translation>
    </message>
    <message>
        <source>Das Skript „%1“ ist zu groß.</source>
        <translation>The script “%1” is too large.</translation>
    </message>
    <message>
        <source>Das Skript „%1“ kann nicht gelesen werden.</source>
        <translation>The script “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Skript „%1“ läuft.</source>
        <translation>Script “%1” running.</translation>
    </message>
    <message>
        <source>Skript „%1“ beendet.</source>
        <translation>Script “%1” ended.</translation>
    </message>
    <message>
        <source>Skript „%1“ abgebrochen.</source>
        <translation>Script “%1” stopped.</translation>
    </message>
    <message>
        <source>Skript „%1“, Zeile %2: %3</source>
        <translation>Script “%1”, line %2: %3</translation>
    </message>
    <message>
        <source>Skript „%1“: %2</source>
        <translation>Script “%1”: %2</translation>
    </message>
    <message>
        <source>Ein anderer Anschluss wurde gewählt.</source>
        <translation>Another port was chosen.</translation>
    </message>
    <message>
        <source>Das Gerät wurde entfernt.</source>
        <translation>The device was removed.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>zelterminal: „%1“ wird nicht geöffnet (kein gültiger Pfad)</source>
        <translation>zelterminal: “%1” is not opened (not a valid path)</translation>
    </message>
    <message>
        <source>zelterminal: Das laufende ZelTerminal hat nur %1 von %2 Dateien angenommen</source>
        <translation>zelterminal: the running ZelTerminal took only %1 of %2 files</translation>
    </message>
    <message>
        <source>zelterminal: Das laufende ZelTerminal nimmt die Dateien nicht an, sie werden hier geöffnet</source>
        <translation>zelterminal: the running ZelTerminal does not take the files; they are opened here</translation>
    </message>
    <message>
        <source>zelterminal: Kein ZelTerminal hält den Anschluss</source>
        <translation>zelterminal: No ZelTerminal holds the port</translation>
    </message>
    <message>
        <source>zelterminal: Kein ZelTerminal hält den Anschluss „%1“</source>
        <translation>zelterminal: No ZelTerminal holds the port “%1”</translation>
    </message>
    <message>
        <source>Das laufende ZelTerminal antwortet nicht.</source>
        <translation>The running ZelTerminal does not answer.</translation>
    </message>
</context>
</TS>
