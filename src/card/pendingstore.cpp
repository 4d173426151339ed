/*
 * Saves and reloads one pending card transaction as a CardRecord file in this store's folder, so
 * that after a restart the terminal can see how far the transaction got. save writes each field
 * under a fixed numeric tag and hands the bytes to writeAtomically. load reads the same tags back
 * and rejects the file when the record is incomplete or its installation, phase or flow text is
 * unknown. clear deletes the file, and setAside moves an unreadable one out of the way.
 */
#include "card/pendingstore.h"

#include "card/clientchannel.h"
#include "card/record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::card {

namespace {

// Tags of the record. load and save must agree on these numbers, so changing one alters how files
// written earlier are read.
enum Field {
    kKind = 0,
    kIdentification = 1,
    kValue = 3,
    kNetwork = 10,
    kNsu = 12,
    kFinalisation = 27,
    kMessage = 30,
    kInstallation = 900,
    kPhase = 901,
    kRecorded = 902,
    kFlow = 903,
    kCoupon = 904,
    kCouponNumber = 905,
    kPrinterNumber = 906,
};

// Text stored under kFlow, which flowFromKey must match. The last return runs only for a value
// outside the enumerators and falls back to the sale key.
QString flowKey(CardFlowKind kind)
{
    switch (kind) {
    case CardFlowKind::Sale:
        return QStringLiteral("venda");
    case CardFlowKind::Receivable:
        return QStringLiteral("recebimento");
    case CardFlowKind::Admin:
        return QStringLiteral("adm");
    }
    return QStringLiteral("venda");
}

// Reverses flowKey by trying each flow in turn on the trimmed text. An unknown key gives nullopt,
// which load treats as an invalid file.
std::optional<CardFlowKind> flowFromKey(const QString &key)
{
    for (CardFlowKind k : {CardFlowKind::Sale, CardFlowKind::Receivable, CardFlowKind::Admin})
        if (flowKey(k) == key.trimmed())
            return k;
    return std::nullopt;
}

} // namespace

// These strings are what the file holds, so renaming one makes files saved earlier fail
// phaseFromKey.
QString phaseKey(PendingPhase phase)
{
    switch (phase) {
    case PendingPhase::Requested:
        return QStringLiteral("solicitada");
    case PendingPhase::Approved:
        return QStringLiteral("aprovada");
    case PendingPhase::Printed:
        return QStringLiteral("impressa");
    case PendingPhase::ConfirmSent:
        return QStringLiteral("confirmacao-enviada");
    case PendingPhase::Confirmed:
        return QStringLiteral("confirmada");
    case PendingPhase::Undoing:
        return QStringLiteral("desfazer");
    case PendingPhase::UndoSent:
        return QStringLiteral("desfazimento-enviado");
    case PendingPhase::Undone:
        return QStringLiteral("desfeita");
    }
    return QStringLiteral("solicitada");
}

// The list must name every PendingPhase, or a file saved in a missing phase could no longer be
// loaded.
std::optional<PendingPhase> phaseFromKey(const QString &key)
{
    for (PendingPhase p :
         {PendingPhase::Requested, PendingPhase::Approved, PendingPhase::Printed, PendingPhase::ConfirmSent,
          PendingPhase::Confirmed, PendingPhase::Undoing, PendingPhase::UndoSent, PendingPhase::Undone})
        if (phaseKey(p) == key.trimmed())
            return p;
    return std::nullopt;
}

PendingStore::PendingStore(QString folder) : m_folder(std::move(folder))
{
}

// The file name is fixed, so one folder holds at most one pending transaction, and each save
// replaces it.
QString PendingStore::path() const
{
    return QDir(m_folder).filePath(QStringLiteral("tef.zlt"));
}

bool PendingStore::exists() const
{
    return QFileInfo::exists(path());
}

Result<std::optional<PendingTransaction>> PendingStore::load() const
{
    QFile f(path());
    // A missing file is the normal no-pending case: it gives an empty optional, not an error.
    if (!f.exists())
        return std::optional<PendingTransaction>();
    if (!f.open(QIODevice::ReadOnly))
        return Error::of(
            QStringLiteral("Não foi possível ler %1: %2").arg(QDir::toNativeSeparators(path()), f.errorString()));
    // Only the first 64 KiB are read. The record is accepted only when parse marks it complete and
    // all three keyed fields decode; the other fields are taken as stored.
    const CardRecord::Parsed parsed = CardRecord::parse(f.read(64 * 1024));
    const CardRecord &r = parsed.record;
    const auto installation = installationFromKey(r.value(kInstallation));
    const auto phase = phaseFromKey(r.value(kPhase));
    const auto flow = flowFromKey(r.value(kFlow));
    if (!parsed.complete || !installation || !phase || !flow)
        return Error::of(
            QStringLiteral("Arquivo de recuperação do TEF inválido: %1").arg(QDir::toNativeSeparators(path())));
    PendingTransaction p;
    p.transaction.kind = *flow;
    p.transaction.installation = *installation;
    p.transaction.identification = r.value(kIdentification);
    p.transaction.valueCents = r.value(kValue);
    p.transaction.network = r.value(kNetwork);
    p.transaction.nsu = r.value(kNsu);
    p.transaction.finalisation = r.value(kFinalisation);
    p.transaction.message = r.value(kMessage);
    p.phase = *phase;
    // Only an exact S counts as true; any other stored text reads as false.
    p.recorded = r.value(kRecorded) == QLatin1String("S");
    p.couponClosed = r.value(kCoupon) == QLatin1String("S");
    // toInt gives 0 for text that is not a number, which is the same 0 used when the printer gave
    // no number.
    p.couponNumber = r.value(kCouponNumber).trimmed().toInt();
    p.printerNumber = r.value(kPrinterNumber).trimmed().toInt();
    return std::optional<PendingTransaction>(p);
}

Status PendingStore::save(const PendingTransaction &p)
{
    if (!QDir().mkpath(m_folder))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(m_folder)));
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const CardTransaction &t = p.transaction;
    CardRecord r;
    // Both sale and receivable are stored as CRT here. The exact flow goes under kFlow, which is
    // the field load reads back.
    r.add(kKind, t.kind == CardFlowKind::Admin ? QStringLiteral("ADM") : QStringLiteral("CRT"));
    r.add(kIdentification, t.identification);
    r.add(kValue, t.valueCents);
    r.add(kNetwork, t.network);
    r.add(kNsu, t.nsu);
    r.add(kFinalisation, t.finalisation);
    r.add(kMessage, maskCardNumbers(t.message));
    r.add(kInstallation, installationKey(t.installation));
    r.add(kPhase, phaseKey(p.phase));
    r.add(kRecorded, p.recorded ? QStringLiteral("S") : QStringLiteral("N"));
    r.add(kFlow, flowKey(t.kind));
    r.add(kCoupon, p.couponClosed ? QStringLiteral("S") : QStringLiteral("N"));
    r.add(kCouponNumber, QString::number(p.couponNumber));
    r.add(kPrinterNumber, QString::number(p.printerNumber));
    // The record is written to tef.zlt.tmp first and then put in place of tef.zlt with mode 0600.
    // A crash during the write therefore leaves the previous file rather than half a record.
    return writeAtomically(path(), QDir(m_folder).filePath(QStringLiteral("tef.zlt.tmp")), r.toBytes(), 0600);
}

Status PendingStore::clear()
{
    QFile f(path());
    // A file that does not exist counts as already cleared; only a failed removal is an error.
    if (f.exists() && !f.remove())
        return Error::of(
            QStringLiteral("Não foi possível apagar %1: %2").arg(QDir::toNativeSeparators(path()), f.errorString()));
    return success();
}

void PendingStore::setAside()
{
    // Any earlier set-aside file is deleted first so the rename has a free target. Both results
    // are ignored, so setAside reports nothing.
    const QString aside = path() + QStringLiteral(".invalido");
    QFile::remove(aside);
    QFile::rename(path(), aside);
}

} // namespace pdv::card
