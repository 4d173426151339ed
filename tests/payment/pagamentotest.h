#pragma once

// A checkout with the whole schema, an open sale in its work table, the
// operator and a supervisor, payment plans and card types, an emulated
// fiscal printer, and fakes for the screens around the payment screen.

#include "data/sessao.h"
#include "data/terminalsettings.h"
#include "fiscal/ecfemulator.h"
#include "fiscal/fiscalprinter.h"
#include "payment/ladovenda.h"
#include "payment/pagto2.h"
#include "payment/paymentscreen.h"
#include "platform/clock.h"
#include "platform/hostinfo.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/waiter.h"
#include "shell/appcontext.h"
#include "shell/permissions.h"
#include "shell/shellhooks.h"

#include "fixedclock.h"
#include "recordingwaiter.h"
#include "scriptedprompter.h"

#include "modal.h"
#include "schemadbtest.h"
#include "shell/scriptedsupervisor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace pdv::test {

// Focus on a field of a window, its text replaced by what is typed.
inline void digitarEm(QWidget *janela, const char *nome, const QString &texto)
{
    auto *e = janela->findChild<QLineEdit *>(QString::fromLatin1(nome));
    ASSERT_NE(e, nullptr) << nome;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// The sale screen as the payment screen sees it: it records what it was asked.
class VendaFalsa final : public payment::LadoVenda {
public:
    Status Substituir_Preco_Cupom(const payment::PrecoItem &linha) override
    {
        if (linha.item == falharItem)
            return Error::of(QStringLiteral("Erro ao gravar o item %1").arg(linha.item));
        precos << linha;
        if (aoSubstituir)
            aoSubstituir(linha);
        return {};
    }
    void Refazer_Titulo_Cupom() override { ++titulos; }
    void refazerCabecalhoCliente(const payment::ClienteCupom &c) override { cabecalhos << c; }
    void mostrarTroco(double valor) override { troco = valor; }
    QString Alterar_Impressora() override { return proximoTipo; }
    Status guardarPaga(const payment::Resultado_Pagamento &r) override
    {
        guardadas << r;
        return aoGuardar ? aoGuardar(r) : Status{};
    }
    void descartarPaga() override { ++descartes; }

    QList<payment::PrecoItem> precos;
    int titulos = 0;
    QList<payment::ClienteCupom> cabecalhos;
    double troco = -1;
    QString proximoTipo = QStringLiteral("M");
    std::function<void(const payment::PrecoItem &)> aoSubstituir;
    int falharItem = 0; // the row whose price cannot be written (0: none)
    QList<payment::Resultado_Pagamento> guardadas; // each sale kept as paid
    std::function<Status(const payment::Resultado_Pagamento &)> aoGuardar;
    int descartes = 0;
};

class ClienteCupomFalso final : public payment::JanelaClienteCupom {
public:
    payment::ClienteCupom informar(const payment::ClienteCupom &atual, bool travado, QWidget *) override
    {
        ++aberturas;
        ultimoTravado = travado;
        return resposta ? *resposta : atual;
    }
    std::optional<payment::ClienteCupom> resposta;
    int aberturas = 0;
    bool ultimoTravado = false;
};

// A credit window that writes its total and interest into its host when
// shown, as the real one does at F5.
class CrediarioFalso final : public payment::JanelaCrediario {
public:
    explicit CrediarioFalso(payment::PaymentHost &host) : m_host(host) {}
    void selecionarPlano(qint64 plano) override { planos << plano; }
    void definirCliente(qint64 cliente) override { r.cliente = cliente; }
    bool temParcelas() const override { return !r.parcelas.isEmpty(); }
    void importarParcelas(const QList<payment::ParcelaCrediario> &p) override { r.parcelas = p; }
    bool mostrar() override
    {
        if (roteiro)
            roteiro(*this, m_host);
        return true;
    }
    payment::ResultadoCrediario resultado() const override { return r; }

    payment::ResultadoCrediario r;
    QList<qint64> planos;
    std::function<void(CrediarioFalso &, payment::PaymentHost &)> roteiro;

private:
    payment::PaymentHost &m_host;
};

class PagamentoTest : public SchemaDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static inline const QString kTabela = QStringLiteral("Temp_Venda_CAIXA_011");

    // Configuracoes_PDV columns of this terminal, then the session reloads them.
    void configurar(const QList<std::pair<QString, QString>> &colunas, bool usarTef = false);
    // A live row of the sale's work table.
    void item(int item, qint64 produto, double quantidade, double unitario, std::optional<double> precoDesconto = {},
              bool cancelado = false);
    void restringir(int programa);
    void autorizar(int programa, qint64 usuario);
    // A user whose password is 123456.
    void addUser(qint64 codigo, const QString &abreviacao, bool demitido = false);
    // Answers the supervisor dialog (the real one), once open, with a user it
    // must refuse: the refusal is shown, then Escape abandons the dialog.
    void recusarNoDialogoSupervisor(const QString &abreviacao, const QString &senha);
    // A plan: its category, type and value, and its rows (Dias, Porcentagem).
    void plano(qint64 codigo, const QString &descricao, qint64 categoria, int tipo, double valor,
               const QList<std::pair<int, double>> &dias);
    void cartao(qint64 codigo, const QString &descricao, double descontado, const QString &tipo,
                const QList<std::tuple<int, double, double>> &dias);

    payment::EntradaPagamento entrada(double total, const QString &tipo = QStringLiteral("M")) const;
    // The screen built, activated and shown, as the sale screen opens it.
    payment::Pagto2 &abrir(const payment::EntradaPagamento &e);

    template <typename T = QLineEdit> T *w(const char *nome)
    {
        T *found = tela->findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(found, nullptr) << nome;
        return found;
    }
    // Focus on the field, its text replaced by what is typed.
    void digitar(const char *campo, const QString &texto);
    // A key pressed where the focus is.
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    QString texto(const char *campo) { return w(campo)->text(); }
    QStringList mensagens() const { return prompter.texts(); }
    // The screen back in front once a window opened over it is gone.
    void emFrente();

    double somar(const QString &sql, const QVariantList &values = {});
    int contar(const QString &sql, const QVariantList &values = {});

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<data::TerminalSettings> settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0))};
    RecordingWaiter waiter;
    data::Sessao sessao;
    shell::ShellHooks hooks;
    ScriptedSupervisor supervisor;
    shell::AppContext ctx;

    std::unique_ptr<fiscal::EcfEmulator> ecf;
    std::unique_ptr<fiscal::FiscalPrinter> impressora;
    VendaFalsa venda;
    ClienteCupomFalso clienteCupom;
    CrediarioFalso *crediario = nullptr;
    std::function<void(CrediarioFalso &, payment::PaymentHost &)> roteiroCrediario;
    payment::ServicosPagamento servicos;
    payment::EstadoVendaPagamento estado;
    std::unique_ptr<payment::Pagto2> tela;
};

} // namespace pdv::test
