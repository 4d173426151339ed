/*
 * Writes one treasury entry into Caixa_Movimentacao. It chooses the document number and the
 * accounting account, draws a new movement code and normalises the fields. It then either runs the
 * insert and journals it afterwards, or, in router mode with a journal, only journals it with the
 * document-number slot marked for the back-office to fill. Nothing is written when card posting is
 * off in the context or the value is zero.
 */
#include "cashregister/tesouraria.h"

#include "data/codes.h"
#include "ui/fields.h"

namespace pdv::cashregister {

namespace {

// The column order must match the values list in Lancar_Caixa_Movimentacao; position 0, the
// document number, is the slot the journal marks.
const QString kInsert = QStringLiteral(
    "INSERT INTO Caixa_Movimentacao (Numero_Documento, Conta_Corrente, Data_Movimento, Conta_Contabil, Valor, "
    "Entrada_Saida, Documento, Tipo, Doc_Merc, N_Doc_Merc, Doc_Bancario, N_Doc_Bancario, Descricao, "
    "Cod_Movimentacao, Data_Alteracao, Operador, Bloqueado, Codigo_Cheque, Codigo_Cartao) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

Result<qint64> contaDaForma(const data::Database &db, const LancamentoTesouraria &l)
{
    // An account typed on the entry wins; otherwise the account configured for the payment form is
    // used.
    if (!l.contaContabil.trimmed().isEmpty())
        return qint64(ui::Valor_Numerico(l.contaContabil));
    auto conta = db.scalar(QStringLiteral("SELECT Conta_Contabil FROM Configuracao_Contabil_Venda_Pagamento "
                                          "WHERE Forma_Pagamento = ?"),
                           {l.formaContabil});
    if (!conta)
        return conta.error();
    const qint64 codigo = data::integerOf(*conta);
    // An account read as 0 becomes 1.
    return codigo == 0 ? qint64(1) : codigo;
}

QVariant numeroOuNulo(const QString &text)
{
    // A null typed as LongLong binds SQL NULL to the numeric column rather than an empty string.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    return qint64(ui::Valor_Numerico(text));
}

} // namespace

Status Lancar_Caixa_Movimentacao(data::Database &db, data::Journal *journal, const LancamentoTesouraria &l,
                                 const ContextoTesouraria &ctx)
{
    if (!ctx.lancamentoCartao || l.valor == 0)
        return success();

    // In router mode the entry is only journaled: the back-office numbers it.
    const bool soJournal = ctx.roteador && journal;
    QVariant numero;
    if (!soJournal) {
        // An empty or zero document number takes the next free number from the table; a typed
        // number is kept.
        if (l.numeroDocumento.trimmed().isEmpty() || ui::Valor_Numerico(l.numeroDocumento) == 0) {
            auto proximo =
                data::Proximo_Codigo(db, QStringLiteral("Numero_Documento"), QStringLiteral("Caixa_Movimentacao"));
            if (!proximo)
                return proximo.error();
            numero = proximo->toLongLong();
        } else {
            numero = qint64(ui::Valor_Numerico(l.numeroDocumento));
        }
    }
    auto conta = contaDaForma(db, l);
    if (!conta)
        return conta.error();
    // The movement code is drawn from the database in router mode as well.
    auto movimento = data::Proximo_Codigo(db, QStringLiteral("Cod_Movimentacao"), QStringLiteral("Caixa_Movimentacao"));
    if (!movimento)
        return movimento.error();

    // A missing date or time is taken from the context's clock; below, the time keeps its seconds
    // but drops milliseconds.
    const QDate data = l.data.isValid() ? l.data : ctx.agora.date();
    const QTime hora = l.hora.isValid() ? l.hora : ctx.agora.time();
    QString es = l.entradaSaida.trimmed().toUpper();
    // An unknown direction becomes "E", and an unknown type becomes "1".
    if (es != QLatin1String("E") && es != QLatin1String("S"))
        es = QStringLiteral("E");
    QString tipo = l.tipo.trimmed();
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2") && tipo != QLatin1String("3"))
        tipo = QStringLiteral("1");

    // An empty current account becomes "1", and the two document texts are cut to 20 characters.
    // An operator of 0 is replaced by the logged-in one.
    const QVariantList values{
        numero,
        l.contaCorrente.trimmed().isEmpty() ? QStringLiteral("1") : l.contaCorrente,
        QDateTime(data, QTime(hora.hour(), hora.minute(), hora.second())),
        *conta,
        ui::Arredondar(l.valor, 2),
        es,
        l.documento,
        tipo,
        numeroOuNulo(l.docMerc),
        l.nDocMerc.left(20),
        numeroOuNulo(l.docBancario),
        l.nDocBancario.left(20),
        ui::Trocar_Apostrofo(l.descricao),
        movimento->toLongLong(),
        ctx.agora,
        l.operador != 0 ? l.operador : ctx.operadorLogado,
        l.bloqueado != 0 ? QStringLiteral("S") : QStringLiteral("N"),
        l.codigoCheque,
        l.codigoCartao,
    };
    if (soJournal) {
        // The document number stays null here, and the marker on slot 0 leaves the numbering to
        // the back-office.
        journal->add(kInsert, values, {{0, kBuracoNumeroDocumento}});
        return success();
    }
    Status s = db.exec(kInsert, values);
    // The entry is journaled only after the insert succeeds, so a failed insert is never replayed.
    if (s && journal)
        journal->add(kInsert, values);
    return s;
}

} // namespace pdv::cashregister
