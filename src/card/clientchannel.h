#pragma once

#include "card/record.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv::card {

// The files of one card client installation, as the terminal sees them:
// requests go to "Req/IntPos.001", the client answers in "resp". Names of
// files the client wrote are looked up without regard to case.
class ClientChannel {
public:
    explicit ClientChannel(QString folder);

    QString folder() const { return m_folder; }

    // "resp/ativo.001" exists while the client runs.
    bool isRunning() const;

    // Puts a request in place: written whole as "Req/IntPos.tmp" in the
    // client's own folder, flushed to disk, then renamed over
    // "Req/IntPos.001", so the client never reads half a request. Links are
    // never followed.
    Status putRequest(const CardRecord &request);
    bool requestInPlace() const;
    // The request waiting in "Req/IntPos.001" ("" when none).
    QByteArray requestBytes() const;

    // Takes back a request the client has not taken. AlreadyTaken: the
    // client took it first; Stuck: it could not be deleted and may still be
    // taken later.
    enum class Withdraw { Removed, AlreadyTaken, Stuck };
    Withdraw withdrawRequest();

    bool statusPresent() const;
    bool temporaryStatusPresent() const;
    // The client's "resp/IntPos.tmp" becomes "resp/IntPos.Sts".
    bool adoptTemporaryStatus();
    void removeStatus();

    // The answer's bytes; nullopt when there is none.
    std::optional<QByteArray> answerBytes() const;
    void removeAnswer();

    // Anyone may write the answer folder: anyone could forge an approval.
    bool answerFolderWorldWritable() const;

    static inline const QString kRequest = QStringLiteral("Req/IntPos.001");
    static inline const QString kRequestTmp = QStringLiteral("Req/IntPos.tmp");
    static inline const QString kStatus = QStringLiteral("resp/IntPos.Sts");
    static inline const QString kStatusTmp = QStringLiteral("resp/IntPos.tmp");
    static inline const QString kAnswer = QStringLiteral("resp/IntPos.001");
    static inline const QString kActive = QStringLiteral("resp/ativo.001");

private:
    QString m_folder;
};

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so readers see the old file or the whole new one. `mode` are the
// permissions of the new file (e.g. 0600). Refuses to write through links.
Status writeAtomically(const QString &path, const QString &tmpPath, const QByteArray &bytes, int mode = 0644);

} // namespace pdv::card
