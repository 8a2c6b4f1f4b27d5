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
    <name>PasteAction</name>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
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
        <source>Ein TCP-Anschluss überträgt nur die Bytes: Geschwindigkeit, Stoppbits, Parität und Flusskontrolle stellt die Gegenstelle ein</source>
        <translation>A TCP port carries the bytes only: speed, stop bits, parity and flow control are set at the far end</translation>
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
</context>
</TS>
