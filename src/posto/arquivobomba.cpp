#include "posto/arquivobomba.h"

#include <QtEndian>

#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace pdv::posto {

namespace {

constexpr int kCabecalho = 32; // the table header
constexpr int kDescritor = 32; // one field descriptor

// shapelib reads through these hooks from the copy in memory, never from
// the file the controller is writing. The copy is handed over through a
// thread-local pointer because shapelib's open hook takes only a name.
struct Memoria {
    const QByteArray *dados = nullptr;
    qsizetype posicao = 0;
};
thread_local const QByteArray *t_copia = nullptr;

Memoria *memoria(SAFile f)
{
    return reinterpret_cast<Memoria *>(f);
}

SAFile abrirMemoria(const char *nome, const char *acesso)
{
    // Only the table itself: no code page file (".cpg") exists in memory,
    // and nothing is ever opened for writing.
    const qsizetype n = qsizetype(std::strlen(nome));
    if (!t_copia || n < 4 || std::strcmp(nome + n - 4, ".dbf") != 0 || std::strchr(acesso, 'w')
        || std::strchr(acesso, '+'))
        return nullptr;
    auto *m = new Memoria{t_copia, 0};
    return reinterpret_cast<SAFile>(m);
}

SAOffset lerMemoria(void *destino, SAOffset tamanho, SAOffset quantos, SAFile f)
{
    Memoria *m = memoria(f);
    if (tamanho == 0 || quantos == 0)
        return 0;
    const qsizetype resta = m->dados->size() - m->posicao;
    const SAOffset inteiros = std::min<SAOffset>(quantos, resta > 0 ? SAOffset(resta) / tamanho : 0);
    if (inteiros > 0) {
        std::memcpy(destino, m->dados->constData() + m->posicao, inteiros * tamanho);
        m->posicao += qsizetype(inteiros * tamanho);
    }
    return inteiros;
}

SAOffset escreverMemoria(void *, SAOffset, SAOffset, SAFile)
{
    return 0;
}

SAOffset posicionarMemoria(SAFile f, SAOffset deslocamento, int origem)
{
    Memoria *m = memoria(f);
    qint64 base = 0;
    if (origem == SEEK_CUR)
        base = m->posicao;
    else if (origem == SEEK_END)
        base = m->dados->size();
    const qint64 nova = base + qint64(deslocamento);
    if (nova < 0 || nova > m->dados->size())
        return SAOffset(-1);
    m->posicao = qsizetype(nova);
    return 0;
}

SAOffset posicaoMemoria(SAFile f)
{
    return SAOffset(memoria(f)->posicao);
}

int descarregarMemoria(SAFile)
{
    return 0;
}

int fecharMemoria(SAFile f)
{
    delete memoria(f);
    return 0;
}

int removerNada(const char *)
{
    return -1;
}

void semMensagem(const char *)
{
}

double numeroTexto(const char *texto)
{
    bool ok = false;
    const double v = QByteArray(texto).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

SAHooks ganchosMemoria()
{
    SAHooks h{};
    h.FOpen = abrirMemoria;
    h.FRead = lerMemoria;
    h.FWrite = escreverMemoria;
    h.FSeek = posicionarMemoria;
    h.FTell = posicaoMemoria;
    h.FFlush = descarregarMemoria;
    h.FClose = fecharMemoria;
    h.Remove = removerNada;
    h.Error = semMensagem;
    h.Atof = numeroTexto;
    return h;
}

struct FecharDbf {
    void operator()(DBFHandle h) const { DBFClose(h); }
};
using Tabela = std::unique_ptr<std::remove_pointer_t<DBFHandle>, FecharDbf>;

Error recusa(const QString &motivo)
{
    return Error{motivo, Error::Kind::Refused, 0};
}

// The date field: dBase "yyyymmdd", or text as the controller may keep it.
QDate lerData(const QByteArray &texto)
{
    const QString t = QString::fromLatin1(texto).trimmed();
    for (const char *forma : {"yyyyMMdd", "dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(forma));
        if (d.isValid())
            return d;
    }
    return {};
}

QTime lerHora(const QByteArray &texto)
{
    const QString t = QString::fromLatin1(texto).trimmed();
    for (const char *forma : {"HH:mm:ss", "HH:mm", "HHmmss"}) {
        const QTime h = QTime::fromString(t, QLatin1String(forma));
        if (h.isValid())
            return h;
    }
    return {};
}

struct Campo {
    const char *nome;
    const char *tipos; // dBase types accepted
    int indice = -1;
};

} // namespace

Result<LeituraBomba> lerArquivoBomba(const QByteArray &conteudo)
{
    if (conteudo.size() > kMaximoArquivoBomba)
        return recusa(QStringLiteral("arquivo de %1 bytes, grande demais").arg(conteudo.size()));
    if (conteudo.size() < kCabecalho + kDescritor + 1)
        return recusa(QStringLiteral("arquivo truncado: %1 bytes não formam um cabeçalho dBase").arg(conteudo.size()));

    // The header, checked against the bytes really there before shapelib
    // trusts it: its field table must lie inside the file and the fields
    // inside a record.
    const auto *h = reinterpret_cast<const uchar *>(conteudo.constData());
    const quint32 declarados = qFromLittleEndian<quint32>(h + 4);
    const int tamanhoCabecalho = qFromLittleEndian<quint16>(h + 8);
    const int tamanhoRegistro = qFromLittleEndian<quint16>(h + 10);
    if (tamanhoCabecalho < kCabecalho + kDescritor + 1 || tamanhoCabecalho > conteudo.size())
        return recusa(QStringLiteral("cabeçalho inválido: %1 bytes de cabeçalho num arquivo de %2")
                          .arg(tamanhoCabecalho)
                          .arg(conteudo.size()));
    if (tamanhoRegistro < 2)
        return recusa(QStringLiteral("cabeçalho inválido: registro de %1 bytes").arg(tamanhoRegistro));
    int somaCampos = 1; // the deletion flag
    int descritores = 0;
    for (int pos = kCabecalho; pos + kDescritor <= tamanhoCabecalho && h[pos] != 0x0D; pos += kDescritor) {
        somaCampos += h[pos + 16];
        ++descritores;
    }
    if (descritores == 0 || somaCampos > tamanhoRegistro)
        return recusa(QStringLiteral("cabeçalho inválido: campos de %1 bytes num registro de %2")
                          .arg(somaCampos)
                          .arg(tamanhoRegistro));

    // A controller appending a record may have counted it before its bytes
    // arrived: that one record is read next time. More missing records than
    // that is not a file being written.
    const qint64 presentes = (conteudo.size() - tamanhoCabecalho) / tamanhoRegistro;
    if (qint64(declarados) > presentes + 1)
        return recusa(
            QStringLiteral("o cabeçalho declara %1 registros e o arquivo tem %2").arg(declarados).arg(presentes));

    SAHooks ganchos = ganchosMemoria();
    t_copia = &conteudo;
    Tabela dbf(DBFOpenLL("bomba.dbf", "rb", &ganchos));
    t_copia = nullptr;
    if (!dbf)
        return recusa(QStringLiteral("não é um arquivo dBase"));

    Campo campos[] = {{"Data", "DC"}, {"Hora", "C"}, {"Litros", "NF"}, {"Valor", "NF"}};
    for (Campo &c : campos) {
        c.indice = DBFGetFieldIndex(dbf.get(), c.nome);
        if (c.indice < 0)
            return recusa(QStringLiteral("falta o campo %1").arg(QLatin1String(c.nome)));
        const char tipo = DBFGetNativeFieldType(dbf.get(), c.indice);
        if (tipo == 0 || !std::strchr(c.tipos, tipo))
            return recusa(QStringLiteral("o campo %1 é do tipo '%2'")
                              .arg(QLatin1String(c.nome), QString(QLatin1Char(tipo ? tipo : '?'))));
    }

    LeituraBomba leitura;
    const int total = int(std::min<qint64>(DBFGetRecordCount(dbf.get()), presentes));
    leitura.incompleto = qint64(declarados) > presentes;
    for (int i = 0; i < total; ++i) {
        ++leitura.lidos;
        if (DBFIsRecordDeleted(dbf.get(), i))
            continue;
        const char *data = DBFReadStringAttribute(dbf.get(), i, campos[0].indice);
        const QDate dia = data ? lerData(QByteArray(data)) : QDate();
        if (!dia.isValid())
            continue;
        // The time is half of the fuelling's key: without it the record
        // could not be told from another of the same day.
        const char *hora = DBFReadStringAttribute(dbf.get(), i, campos[1].indice);
        const QTime quando = hora ? lerHora(QByteArray(hora)) : QTime();
        if (!quando.isValid())
            continue;
        RegistroBomba r;
        r.data = QDateTime(dia, quando);
        r.litros = DBFReadDoubleAttribute(dbf.get(), i, campos[2].indice);
        r.valor = DBFReadDoubleAttribute(dbf.get(), i, campos[3].indice);
        if (!(r.valor > 0) || !std::isfinite(r.valor) || !std::isfinite(r.litros) || r.litros < 0)
            continue;
        leitura.registros << r;
    }
    std::stable_sort(leitura.registros.begin(), leitura.registros.end(),
                     [](const RegistroBomba &a, const RegistroBomba &b) { return a.data < b.data; });
    return leitura;
}

} // namespace pdv::posto
