/*
 * Keeps a paid sale as a JSON file so it can be recorded again later. VendaPaga::json and deJson
 * convert the sale data, its payment, its items and a few markers through the anonymous helpers,
 * which always pair one writer with one reader. ArquivoVendaPaga keeps one such file per terminal
 * and writes it durably with owner-only access. vendaJaGravada searches the terminal's sale
 * numbers issued after the payment for a Venda row that matches. gravarVendaPaga rebuilds the work
 * table from the saved items and finishes the sale through Finalizar_Venda.
 */
#include "sale/vendapaga.h"

#include "data/transaction.h"
#include "data/values.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pdv::sale {

namespace {

// --- to and from JSON ----------------------------------------------------------
// Numbers go as JSON numbers (doubles written in their shortest exact form),
// dates as ISO text.

QString texto(const QDate &d)
{
    // An invalid date becomes empty text, which data() reads back as an invalid QDate, so an unset
    // date survives the round trip.
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

// Milliseconds are kept, so pagaEm compares the same after a reload.
QString texto(const QDateTime &d)
{
    return d.isValid() ? d.toString(Qt::ISODateWithMs) : QString();
}

QDate data(const QJsonValue &v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}

QDateTime dataHora(const QJsonValue &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

// A missing key, or a number that is not whole, gives 0, so absent codes read as 0.
qint64 inteiro(const QJsonValue &v)
{
    return v.toInteger();
}

QJsonArray parcelasJson(const QList<payment::ParcelaCrediario> &parcelas)
{
    QJsonArray a;
    for (const auto &p : parcelas)
        a.append(QJsonObject{{"parcela", p.parcela}, {"vencimento", texto(p.vencimento)}, {"valor", p.valor}});
    return a;
}

QList<payment::ParcelaCrediario> parcelasDe(const QJsonValue &v)
{
    QList<payment::ParcelaCrediario> out;
    for (const QJsonValue &e : v.toArray()) {
        const QJsonObject o = e.toObject();
        out.append({o["parcela"].toInt(), data(o["vencimento"]), o["valor"].toDouble()});
    }
    return out;
}

// Totals and detailed lists go under separate keys: "cheques" is the cheque total and
// "cheques_lista" holds its lines.
QJsonObject pagamentoJson(const payment::Resultado_Pagamento &p)
{
    QJsonObject o{{"total", p.total},
                  {"vista", p.vista},
                  {"vistaAplicada", p.vistaAplicada},
                  {"desconto", p.desconto},
                  {"acrescimo", p.acrescimo},
                  {"aPagar", p.aPagar},
                  {"dinheiro", p.dinheiro},
                  {"cheques", p.cheques},
                  {"cartoes", p.cartoes},
                  {"tickets", p.tickets},
                  {"crediario", p.crediario},
                  {"troco", p.troco},
                  {"itens", p.itens},
                  {"volumes", p.volumes},
                  {"plano", p.plano},
                  {"troca", p.troca},
                  {"veiculo", p.veiculo},
                  {"km", p.km},
                  {"tipoImpressao", p.tipoImpressao},
                  {"cartaoPeloTef", p.cartaoPeloTef},
                  {"textoCrediarioVinculado", p.textoCrediarioVinculado}};
    QJsonArray cheques;
    for (const auto &c : p.listaCheques)
        cheques.append(QJsonObject{{"codigo", c.codigo},
                                   {"vencimento", texto(c.vencimento)},
                                   {"valor", c.valor},
                                   {"cpf", c.cpf},
                                   {"banco", c.banco},
                                   {"agencia", c.agencia},
                                   {"conta", c.conta},
                                   {"cheque", c.cheque},
                                   {"cliente", c.cliente},
                                   {"nome", c.nome},
                                   {"fone", c.fone},
                                   {"endereco", c.endereco}});
    o["cheques_lista"] = cheques;
    QJsonArray cartoes;
    for (const auto &c : p.listaCartoes)
        cartoes.append(QJsonObject{{"cartao", c.cartao}, {"descricao", c.descricao}, {"valor", c.valor}});
    o["cartoes_lista"] = cartoes;
    // crediarioDetalhe and fidelidade are written only when present, and pagamentoDe restores them
    // only when their key exists, so an absent optional stays absent.
    if (p.crediarioDetalhe) {
        const payment::ResultadoCrediario &c = *p.crediarioDetalhe;
        o["crediarioDetalhe"] = QJsonObject{{"cliente", c.cliente},
                                            {"nomeCliente", c.nomeCliente},
                                            {"parcelas", parcelasJson(c.parcelas)},
                                            {"plano", c.plano},
                                            {"formaEntrada", c.formaEntrada},
                                            {"cdc", c.cdc},
                                            {"cdcDias", c.cdcDias},
                                            {"parcelasCdc", parcelasJson(c.parcelasCdc)},
                                            {"creditoUsado", c.creditoUsado}};
    }
    // The coupon customer is always written, even when it is empty.
    const data::ClienteCupom &cc = p.clienteCupom;
    o["clienteCupom"] =
        QJsonObject{{"codigo", cc.codigo}, {"nome", cc.nome}, {"cpf", cc.cpf}, {"endereco", cc.endereco}};
    if (p.fidelidade)
        o["fidelidade"] = QJsonObject{{"cliente", p.fidelidade->cliente},
                                      {"nome", p.fidelidade->nome},
                                      {"pontos", p.fidelidade->pontos},
                                      {"desconto", p.fidelidade->desconto}};
    return o;
}

// Every key is read with a default: a missing number gives 0, a missing flag gives false and
// missing text gives empty, so a file with fewer keys still loads.
payment::Resultado_Pagamento pagamentoDe(const QJsonObject &o)
{
    payment::Resultado_Pagamento p;
    p.total = o["total"].toDouble();
    p.vista = o["vista"].toDouble();
    p.vistaAplicada = o["vistaAplicada"].toBool();
    p.desconto = o["desconto"].toDouble();
    p.acrescimo = o["acrescimo"].toDouble();
    p.aPagar = o["aPagar"].toDouble();
    p.dinheiro = o["dinheiro"].toDouble();
    p.cheques = o["cheques"].toDouble();
    p.cartoes = o["cartoes"].toDouble();
    p.tickets = o["tickets"].toDouble();
    p.crediario = o["crediario"].toDouble();
    p.troco = o["troco"].toDouble();
    p.itens = o["itens"].toInt();
    p.volumes = o["volumes"].toDouble();
    p.plano = inteiro(o["plano"]);
    p.troca = inteiro(o["troca"]);
    p.veiculo = inteiro(o["veiculo"]);
    p.km = o["km"].toDouble();
    p.tipoImpressao = o["tipoImpressao"].toString();
    p.cartaoPeloTef = o["cartaoPeloTef"].toBool();
    p.textoCrediarioVinculado = o["textoCrediarioVinculado"].toString();
    for (const QJsonValue &e : o["cheques_lista"].toArray()) {
        const QJsonObject c = e.toObject();
        payment::ChequeLinha l;
        l.codigo = c["codigo"].toInt();
        l.vencimento = data(c["vencimento"]);
        l.valor = c["valor"].toDouble();
        l.cpf = c["cpf"].toString();
        l.banco = inteiro(c["banco"]);
        l.agencia = inteiro(c["agencia"]);
        l.conta = inteiro(c["conta"]);
        l.cheque = inteiro(c["cheque"]);
        l.cliente = inteiro(c["cliente"]);
        l.nome = c["nome"].toString();
        l.fone = c["fone"].toString();
        l.endereco = c["endereco"].toString();
        p.listaCheques.append(l);
    }
    for (const QJsonValue &e : o["cartoes_lista"].toArray()) {
        const QJsonObject c = e.toObject();
        p.listaCartoes.append({inteiro(c["cartao"]), c["descricao"].toString(), c["valor"].toDouble()});
    }
    if (o.contains("crediarioDetalhe")) {
        const QJsonObject c = o["crediarioDetalhe"].toObject();
        payment::ResultadoCrediario r;
        r.cliente = inteiro(c["cliente"]);
        r.nomeCliente = c["nomeCliente"].toString();
        r.parcelas = parcelasDe(c["parcelas"]);
        r.plano = inteiro(c["plano"]);
        r.formaEntrada = inteiro(c["formaEntrada"]);
        r.cdc = inteiro(c["cdc"]);
        r.cdcDias = inteiro(c["cdcDias"]);
        r.parcelasCdc = parcelasDe(c["parcelasCdc"]);
        r.creditoUsado = c["creditoUsado"].toDouble();
        p.crediarioDetalhe = r;
    }
    const QJsonObject cc = o["clienteCupom"].toObject();
    p.clienteCupom = {inteiro(cc["codigo"]), cc["nome"].toString(), cc["cpf"].toString(), cc["endereco"].toString()};
    if (o.contains("fidelidade")) {
        const QJsonObject f = o["fidelidade"].toObject();
        p.fidelidade = payment::Fidelidade{inteiro(f["cliente"]), f["nome"].toString(), f["pontos"].toDouble(),
                                           f["desconto"].toDouble()};
    }
    return p;
}

QJsonObject itemJson(const LinhaVenda &l)
{
    QJsonObject o{{"item", l.item},
                  {"produto", l.produto},
                  {"nome", l.nome},
                  {"quantidade", l.quantidade},
                  {"unitario", l.unitario},
                  {"total", l.total},
                  {"cancelado", l.cancelado},
                  {"precoCusto", l.precoCusto},
                  {"unidade", l.unidade},
                  {"taxa", l.taxa},
                  {"atendimento", l.atendimento},
                  {"vendedor", l.vendedor},
                  {"observacao", l.observacao},
                  {"listaPreco", l.listaPreco},
                  {"fator", l.fator},
                  {"precoDesconto", l.precoDesconto}};
    // The key exists only when the line has a customer, which keeps "no customer" apart from
    // customer 0 when reading.
    if (l.cliente)
        o["cliente"] = *l.cliente;
    return o;
}

LinhaVenda itemDe(const QJsonObject &o)
{
    LinhaVenda l;
    l.item = o["item"].toInt();
    l.produto = inteiro(o["produto"]);
    l.nome = o["nome"].toString();
    l.quantidade = o["quantidade"].toDouble();
    l.unitario = o["unitario"].toDouble();
    l.total = o["total"].toDouble();
    l.cancelado = o["cancelado"].toBool();
    l.precoCusto = o["precoCusto"].toDouble();
    l.unidade = o["unidade"].toString();
    l.taxa = o["taxa"].toString();
    l.atendimento = inteiro(o["atendimento"]);
    l.vendedor = inteiro(o["vendedor"]);
    l.observacao = o["observacao"].toString();
    if (o.contains("cliente"))
        l.cliente = inteiro(o["cliente"]);
    l.listaPreco = inteiro(o["listaPreco"]);
    l.fator = o["fator"].toDouble();
    l.precoDesconto = o["precoDesconto"].toDouble();
    return l;
}

} // namespace

// The document carries versao 1, which deJson requires. The payment, the items and the fuel sales
// go into nested objects and arrays.
QByteArray VendaPaga::json() const
{
    const VendaParaGravar &v = venda;
    QJsonObject o{{"versao", 1},
                  {"terminal", v.terminal},
                  {"operador", v.operador},
                  {"vendedor", v.vendedor},
                  {"tabelaVenda", v.tabelaVenda},
                  {"tipoDocumento", v.tipoDocumento},
                  {"precoCusto", v.precoCusto},
                  {"orcamento", v.orcamento},
                  {"ordemServico", v.ordemServico},
                  {"clienteDelivery", v.clienteDelivery},
                  {"numeroEntrega", v.numeroEntrega},
                  {"pagamento", pagamentoJson(v.pagamento)},
                  {"ultimaVendaAntes", ultimaVendaAntes},
                  {"conferidaNaoGravada", conferidaNaoGravada},
                  {"cupomFechado", cupomFechado},
                  {"pagaEm", texto(pagaEm)}};
    // Written only for a sale that has a fiscal coupon number.
    if (v.cupomFiscal)
        o["cupomFiscal"] = *v.cupomFiscal;
    QJsonArray abastecimentos;
    for (const AbastecimentoVendido &a : v.abastecimentos)
        abastecimentos.append(QJsonObject{{"bomba", a.bomba}, {"data", texto(a.data)}, {"produto", a.produto}});
    o["abastecimentos"] = abastecimentos;
    QJsonArray linhas;
    for (const LinhaVenda &l : itens)
        linhas.append(itemJson(l));
    o["itens"] = linhas;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Result<VendaPaga> VendaPaga::deJson(const QByteArray &json)
{
    // A parse error, a top level that is not an object, or another version is treated as a damaged
    // file before any field is read.
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject() || doc.object()["versao"].toInt() != 1)
        return Error::of(QStringLiteral("O arquivo da venda paga está danificado."));
    const QJsonObject o = doc.object();
    VendaPaga p;
    VendaParaGravar &v = p.venda;
    v.terminal = o["terminal"].toInt();
    v.operador = inteiro(o["operador"]);
    v.vendedor = inteiro(o["vendedor"]);
    v.tabelaVenda = o["tabelaVenda"].toString();
    v.tipoDocumento = o["tipoDocumento"].toString();
    v.precoCusto = o["precoCusto"].toBool();
    v.orcamento = inteiro(o["orcamento"]);
    v.ordemServico = inteiro(o["ordemServico"]);
    v.clienteDelivery = inteiro(o["clienteDelivery"]);
    v.numeroEntrega = inteiro(o["numeroEntrega"]);
    v.pagamento = pagamentoDe(o["pagamento"].toObject());
    if (o.contains("cupomFiscal"))
        v.cupomFiscal = inteiro(o["cupomFiscal"]);
    for (const QJsonValue &e : o["abastecimentos"].toArray()) {
        const QJsonObject a = e.toObject();
        v.abastecimentos.append({inteiro(a["bomba"]), dataHora(a["data"]), inteiro(a["produto"])});
    }
    for (const QJsonValue &e : o["itens"].toArray())
        p.itens.append(itemDe(e.toObject()));
    p.ultimaVendaAntes = inteiro(o["ultimaVendaAntes"]);
    p.conferidaNaoGravada = o["conferidaNaoGravada"].toBool();
    // A file without this key counts as a closed coupon.
    p.cupomFechado = o["cupomFechado"].toBool(true);
    p.pagaEm = dataHora(o["pagaEm"]);
    // Checked after the whole file is read: the terminal must be 1 to 9, the sale must have items
    // and the paid time must be valid. The one-digit terminal is the prefix that vendaJaGravada
    // puts before each sequence number.
    if (v.terminal < 1 || v.terminal > 9 || p.itens.isEmpty() || !p.pagaEm.isValid())
        return Error::of(QStringLiteral("O arquivo da venda paga está danificado."));
    return p;
}

// The file is named after the terminal, so each terminal has at most one pending sale: terminal 2
// uses venda_paga_2.json in the folder.
ArquivoVendaPaga::ArquivoVendaPaga(QString pasta, int terminal)
    : m_caminho(QDir(pasta).filePath(QStringLiteral("venda_paga_%1.json").arg(terminal)))
{
}

Status ArquivoVendaPaga::guardar(const VendaPaga &venda) const
{
    const QString pasta = QFileInfo(m_caminho).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        return Error::of(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta), Error::Kind::Device);
    // Owner-only: it names customers and what they paid.
    if (Status s = replaceFileDurably(m_caminho, venda.json(), 0600); !s)
        return Error::of(QStringLiteral("Não foi possível guardar a venda paga em %1: %2").arg(m_caminho, s.message()),
                         Error::Kind::Device);
    return {};
}

Result<std::optional<VendaPaga>> ArquivoVendaPaga::ler() const
{
    QFile f(m_caminho);
    // No file means no pending sale and answers an empty optional, not an error, so the caller can
    // tell "nothing pending" from "cannot read".
    if (!f.exists())
        return std::optional<VendaPaga>{};
    if (!f.open(QIODevice::ReadOnly))
        return Error::of(QStringLiteral("Não foi possível ler a venda paga em %1: %2").arg(m_caminho, f.errorString()),
                         Error::Kind::Device);
    // At most 4 MiB is read; a longer file is cut at that point and its JSON then fails as
    // damaged.
    Result<VendaPaga> v = VendaPaga::deJson(f.read(4 * 1024 * 1024));
    if (!v)
        return v.error();
    return std::optional<VendaPaga>(std::move(v).value());
}

Status ArquivoVendaPaga::apagar() const
{
    // A file that is already gone is not an error; the folder is synced in both cases.
    if (QFile::exists(m_caminho) && !QFile::remove(m_caminho))
        return Error::of(QStringLiteral("Não foi possível apagar %1.").arg(m_caminho), Error::Kind::Device);
    return syncFolder(QFileInfo(m_caminho).absolutePath());
}

Result<qint64> ultimaVendaDoTerminal(const data::Database &db, int terminal)
{
    Result<QVariant> v =
        db.scalar(QStringLiteral("SELECT Ultima_Venda FROM Configuracoes_PDV WHERE Numero_PDV = ?"), {terminal});
    if (!v)
        return v.error();
    return data::integerOf(*v);
}

Result<std::optional<qint64>> vendaJaGravada(const data::Database &db, const VendaPaga &paga)
{
    // A sale already checked and known not to be recorded is not looked up again.
    if (paga.conferidaNaoGravada)
        return std::optional<qint64>{};
    Result<qint64> agora = ultimaVendaDoTerminal(db, paga.venda.terminal);
    if (!agora)
        return agora.error();
    // Tries each sequence number after the last one used before payment, up to the terminal's
    // current counter and at most 1000 numbers on. With ultimaVendaAntes 40 and a counter of 43,
    // it tries 41, 42 and 43.
    for (qint64 seq = paga.ultimaVendaAntes + 1; seq <= *agora && seq <= paga.ultimaVendaAntes + 1000; ++seq) {
        // The Venda code is the terminal digit followed by the sequence: terminal 3 and sequence
        // 41 give 341.
        const qint64 codigo = (QString::number(paga.venda.terminal) + QString::number(seq)).toLongLong();
        Result<data::Rows> r =
            db.select(QStringLiteral("SELECT Operador, Valor_Final, Data FROM Venda WHERE Codigo = ?"), {codigo});
        if (!r)
            return r.error();
        // A number with no Venda row is skipped; the search goes on.
        if (!r->next())
            continue;
        const bool mesmoOperador = r->integer(0) == paga.venda.operador;
        // Compares whole cents after rounding, so 19.9 and 19.900000001 agree.
        const bool mesmoValor = std::llround(r->number(1) * 100) == std::llround(paga.venda.pagamento.aPagar * 100);
        // The row's Data may be at most 60 seconds before the paid time, and any amount after it.
        const bool depois = r->dateTime(QStringLiteral("Data")).addSecs(60) >= paga.pagaEm;
        // The first row matching all three answers its code; if none matches, an empty optional is
        // answered.
        if (mesmoOperador && mesmoValor && depois)
            return std::optional<qint64>(codigo);
    }
    return std::optional<qint64>{};
}

Result<VendaGravada> gravarVendaPaga(data::Database &db, VendaPaga &paga, const ConfigGravacao &cfg, const Clock &clock)
{
    // The work table is rebuilt from the file's items in one transaction, which is committed
    // before Finalizar_Venda runs outside it.
    TabelaVenda tabela(db, paga.venda.tabelaVenda);
    {
        data::Transaction t(db);
        if (!t.active())
            return t.beginStatus().error();
        // The table is emptied first so the saved items are not added to whatever it already held.
        if (Status s = tabela.limpar(); !s)
            return s.error();
        // Numbered 1, 2... again, as they were; a cancelled line stays cancelled.
        int numero = 0;
        for (const LinhaVenda &l : paga.itens) {
            ++numero;
            Status s = tabela.inserir(l);
            // numero counts the file's lines from 1, matching the renumbering on insert, so the
            // cancel reaches the line just inserted.
            if (s && l.cancelado)
                s = tabela.cancelarItem(numero);
            if (!s)
                return s.error();
        }
        if (Status s = t.commit(); !s)
            return s.error();
    }
    // Finalizar_Venda receives the saved sale data and payment as they were when the sale was
    // paid.
    return Finalizar_Venda(db, paga.venda, cfg, clock);
}

} // namespace pdv::sale
