#pragma once

#include "data/database.h"

#include <QString>

namespace pdv::data {

// The router journals waiting for their file. A document keeps its journal
// in `Journal_Pendente` through the same transaction that records the
// document, so whatever commits the document also keeps its journal. The
// file is written after the commit and the row goes only once the file and
// its folder are synced; a crash, a folder out of reach or an operator who
// gives up leaves the row, and the next send (at start-up, before a closing)
// writes it. Each file written is remembered (`Journal_Escrito`) until the
// back office takes it, so a journal sent again after a stop between its
// file and its row finds its own file, never another journal's.
class JournalOutbox {
public:
    JournalOutbox(Database &db, int terminal, QString folder);

    // Inside the document's transaction: keeps the journal, returns its row.
    Result<qint64> keep(const QString &fileName, const QString &text);

    // After the commit: writes the kept journal's file and forgets it.
    // Returns the path written; "" when the row was already sent.
    Result<QString> send(qint64 id);

    // Sends every journal this terminal still keeps, oldest first, and stops
    // at the first failure (the folder is then out of reach for all of them).
    struct Sent {
        int sent = 0;
        int left = 0;
        QString error; // why the first of those left could not be written
    };
    Result<Sent> sendAll();

    // How many of this terminal's journals are still waiting.
    Result<int> pending() const;

private:
    // Drops the written files the back office has taken from the folder.
    Status forgetTaken();

    Database &m_db;
    int m_terminal;
    QString m_folder;
};

} // namespace pdv::data
