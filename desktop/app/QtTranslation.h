// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (file dialogs, standard buttons) in German, like ours.

class QCoreApplication;
class QTranslator;

// Loads Qt's German translation (qtbase_de from Qt's translations folder) into
// app; the translator belongs to app. Nothing when the file is missing
// (Qt then speaks English): a log line says so.
QTranslator* installQtTranslation(QCoreApplication& app);
