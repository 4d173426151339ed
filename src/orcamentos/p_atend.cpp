/*
 * Builds the attendance dialog and drives it mostly through one event filter. Leaving the number
 * field checks the attendance typed. Leaving the owner or animal filter turns its code into a name
 * and stores the code in m_proprietario or m_animal. "&Gerar" loads the services servicosAPagar
 * returns for those filters into m_servicos and into the grid, one row each and in the same order.
 * Marks live only in the grid, as bold text, and confirmar reads them back through that shared row
 * index to build the tag. Entering a filter field empties the list and its marks, so a list never
 * outlives the filters it was built from.
 */
#include "orcamentos/p_atend.h"

#include "platform/prompter.h"
#include "search/p_procur.h"
#include "search/searchkeys.h"
#include "shell/appcontext.h"
#include "ui/fields.h"
#include "ui/keys.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pdv::orcamentos {

namespace {

const QString kAviso = QStringLiteral("Aviso");
const QString kTodos = QStringLiteral("TODOS");

// An invalid date (a null one included) gives empty text, so the grid cell stays blank.
QString textoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The animals' search (F2 on "Animal"): by name, the owner's only when one
// is given.
search::SearchRequest pesquisaAnimais(qint64 proprietario)
{
    search::SearchRequest r;
    r.columns = {{QStringLiteral("Código"), 800},        {QStringLiteral("Nome"), 2500},
                 {QStringLiteral("Dono"), 2500},         {QStringLiteral("Espécie"), 1500},
                 {QStringLiteral("Nome da Raça"), 1500}, {QStringLiteral("Sexo"), 600}};
    r.select = QStringLiteral("A.Codigo, A.Nome_Animal, C.Nome, E.Descricao, R.Nome, A.Sexo");
    r.from = QStringLiteral("Animais_Cadastro A LEFT JOIN Cliente C ON C.Codigo = A.Cod_Proprietario"
                            " LEFT JOIN Animais_Especie E ON E.Codigo = A.Especie"
                            " LEFT JOIN Animais_Raca R ON R.Codigo = A.Raca");
    r.fields = {QStringLiteral("A.Nome_Animal")};
    // With no owner chosen (0), no condition is set and every animal is listed, ordered by name.
    if (proprietario > 0) {
        r.condition = QStringLiteral("A.Cod_Proprietario = ?");
        r.conditionValues = {proprietario};
    }
    r.orderBy = QStringLiteral("A.Nome_Animal");
    return r;
}

// Reads a field as a positive code, with 0 meaning nothing usable was typed. For example, " 42 "
// gives 42, while "", "abc", "0" and "-3" all give 0, and callers then clear the field.
qint64 codigo(const QLineEdit *campo)
{
    bool ok = false;
    const qint64 n = campo->text().trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

P_Atend::P_Atend(data::Database &docs, shell::AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_docs(docs), m_ctx(ctx)
{
    setObjectName(QStringLiteral("P_Atend"));
    setWindowTitle(QStringLiteral("Informe o número do atendimento"));
    setModal(true);

    txtAtendimento = new QLineEdit(this);
    txtAtendimento->setObjectName(QStringLiteral("txtAtendimento"));
    txtAtendimento->setMaxLength(9);
    ui::Somente_Numeros(txtAtendimento);
    lblProprietarioAtendimento = new QLabel(this);
    lblProprietarioAtendimento->setObjectName(QStringLiteral("lblProprietarioAtendimento"));
    lblAnimalAtendimento = new QLabel(this);
    lblAnimalAtendimento->setObjectName(QStringLiteral("lblAnimalAtendimento"));
    lblValor = new QLabel(this);
    lblValor->setObjectName(QStringLiteral("lblValor"));
    txtProprietario = new QLineEdit(this);
    txtProprietario->setObjectName(QStringLiteral("txtProprietario"));
    ui::Somente_Numeros(txtProprietario);
    lblProprietario = new QLabel(kTodos, this);
    lblProprietario->setObjectName(QStringLiteral("lblProprietario"));
    txtAnimal = new QLineEdit(this);
    txtAnimal->setObjectName(QStringLiteral("txtAnimal"));
    ui::Somente_Numeros(txtAnimal);
    lblAnimal = new QLabel(kTodos, this);
    lblAnimal->setObjectName(QStringLiteral("lblAnimal"));
    cmdGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    cmdGerar->setObjectName(QStringLiteral("cmdGerar"));

    grdServicos = new QTableWidget(0, Colunas, this);
    grdServicos->setObjectName(QStringLiteral("grdServicos"));
    grdServicos->setHorizontalHeaderLabels(
        {QStringLiteral("Atendimento"), QStringLiteral("Data"), QStringLiteral("Previsão"), QStringLiteral("Pegar"),
         QStringLiteral("Data Entrega"), QStringLiteral("Entregar"), QStringLiteral("Proprietário"),
         QStringLiteral("Animal"), QStringLiteral("Serviço"), QStringLiteral("Valor"), QStringLiteral("Profissional"),
         QStringLiteral("Observação"), QStringLiteral("Código Serviço")});
    // Widths are in twips, converted at 15 per pixel, so 2800 becomes 186 pixels. A width of 0
    // hides the column: "Entregar" and "Código Serviço" are hidden but still filled in every row.
    const int twips[Colunas] = {1000, 1000, 1000, 1000, 1000, 0, 2800, 2800, 2800, 1200, 2200, 3000, 0};
    for (int c = 0; c < Colunas; ++c) {
        grdServicos->setColumnWidth(c, twips[c] / 15);
        grdServicos->setColumnHidden(c, twips[c] == 0);
    }
    grdServicos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdServicos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdServicos->verticalHeader()->hide();
    grdServicos->setToolTip(QStringLiteral("Duplo clique para marcar os serviços que deseja efetuar o pagamento ou "
                                           "digite o código do atendimento"));
    grdServicos->setProperty(ui::kKeepEnter, true);

    // The combo is a child of the grid's viewport because visualItemRect returns viewport
    // coordinates, so the rectangle can be used as the combo's geometry without conversion.
    lstProfissional = new QComboBox(grdServicos->viewport());
    lstProfissional->setObjectName(QStringLiteral("lstProfissional"));
    lstProfissional->setToolTip(QStringLiteral("Clique na coluna Profissional para alterá-lo em algum serviço"));
    lstProfissional->hide();
    // A failing professionals' query is reported, but the dialog still opens. The combo then stays
    // empty, and abrirProfissionais will not show it.
    Result<QList<Profissional>> lista = profissionais(docs);
    if (lista) {
        for (const Profissional &p : *lista)
            lstProfissional->addItem(p.nome, p.codigo);
    } else {
        erro(lista.error());
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setProperty(ui::kTag, ui::kAbandonar);
    // With autoDefault off, QDialog does not press one of these buttons when Enter is hit in a
    // field.
    for (QPushButton *b : {cmdGerar, cmdOK, cmdCancelar})
        b->setAutoDefault(false);

    auto *numero = new QFormLayout;
    numero->addRow(QStringLiteral("Atendimento"), txtAtendimento);
    numero->addRow(QStringLiteral("Proprietário"), lblProprietarioAtendimento);
    numero->addRow(QStringLiteral("Animal"), lblAnimalAtendimento);
    numero->addRow(QStringLiteral("Valor"), lblValor);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Proprietário (F2)"), this));
    filtros->addWidget(txtProprietario);
    filtros->addWidget(lblProprietario, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Animal (F2)"), this));
    filtros->addWidget(txtAnimal);
    filtros->addWidget(lblAnimal, 1);
    filtros->addWidget(cmdGerar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(numero);
    layout->addLayout(filtros);
    layout->addWidget(grdServicos, 1);
    layout->addLayout(botoes);
    resize(780, 520);

    ui::Preparar_Campos(this);
    search::Pesquisar_Cliente(txtProprietario, search::ambientePesquisa(ctx), *ctx.prompter);
    search::CodeFieldOptions animais;
    // The request is rebuilt by this lambda on each search, so it uses the owner chosen at that
    // moment rather than at construction, when it is still 0.
    search::instalarPesquisa(
        txtAnimal, search::ambientePesquisa(ctx), *ctx.prompter,
        [this] { return std::optional<search::SearchRequest>(pesquisaAnimais(m_proprietario)); }, false, animais);
    // These four widgets share this dialog's eventFilter, which runs the checks on leaving a
    // field, the reset on entering a filter, and the grid's Enter/Space keys.
    for (QWidget *w : {static_cast<QWidget *>(txtAtendimento), static_cast<QWidget *>(txtProprietario),
                       static_cast<QWidget *>(txtAnimal), static_cast<QWidget *>(grdServicos)})
        w->installEventFilter(this);
    connect(cmdGerar, &QPushButton::clicked, this, &P_Atend::gerar);
    connect(cmdOK, &QPushButton::clicked, this, &P_Atend::confirmar);
    connect(cmdCancelar, &QPushButton::clicked, this, &P_Atend::reject);
    connect(grdServicos, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { marcar(linha); });
    connect(grdServicos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == ColProfissional)
            abrirProfissionais(linha);
    });
    // activated fires only on a user's choice, so the setCurrentIndex in abrirProfissionais does
    // not write a professional to the database.
    connect(lstProfissional, &QComboBox::activated, this, &P_Atend::escolherProfissional);
    txtAtendimento->setFocus();
}

void P_Atend::erro(const Error &e)
{
    // Shows the error's message followed by its code, for example "message - 3".
    m_ctx.prompter->error(e.message + QStringLiteral(" - ") + QString::number(e.code));
}

void P_Atend::gerar()
{
    // The floating combo is hidden first because the row it was opened for is about to be removed.
    lstProfissional->hide();
    grdServicos->setRowCount(0);
    Result<QList<ServicoAtendimento>> r = servicosAPagar(m_docs, m_proprietario, m_animal);
    if (!r) {
        erro(r.error());
        return;
    }
    // From here on, m_servicos[l] and grid row l describe the same service. marcar,
    // abrirProfissionais, escolherProfissional and confirmar all index both with the same number.
    m_servicos = *r;
    if (m_servicos.isEmpty()) {
        m_ctx.prompter->inform(kSemServicos);
        return;
    }
    for (const ServicoAtendimento &s : m_servicos) {
        const int l = grdServicos->rowCount();
        grdServicos->insertRow(l);
        // The texts follow the Coluna enum order, one entry per column up to Colunas (13).
        const QStringList textos{QString::number(s.atendimento),
                                 textoData(s.data),
                                 s.previsao,
                                 s.pegar,
                                 textoData(s.dataEntrega),
                                 s.entregar,
                                 s.proprietario,
                                 s.animal,
                                 s.servico,
                                 ui::Formatar_Numero(s.valor, 2),
                                 s.nomeProfissional,
                                 s.observacao,
                                 QString::number(s.codigo)};
        // Every column gets an item, hidden ones included, so marcar and marcada always find a
        // cell to read or restyle.
        for (int c = 0; c < Colunas; ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c == Valor)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdServicos->setItem(l, c, cel);
        }
    }
    grdServicos->setFocus();
}

void P_Atend::sairNumero()
{
    // The labels are cleared first, so an empty or refused number never leaves another
    // attendance's owner, animal or value on screen.
    for (QLabel *l : {lblProprietarioAtendimento, lblAnimalAtendimento, lblValor})
        l->clear();
    const qint64 n = codigo(txtAtendimento);
    if (n == 0) {
        txtAtendimento->clear();
        return;
    }
    Result<ConferenciaAtendimento> c = conferirAtendimento(m_docs, n);
    if (!c) {
        erro(c.error());
        return;
    }
    if (!c->existe) {
        m_ctx.prompter->warn(kAtendimentoNaoCadastradoJanela, kAviso);
        txtAtendimento->clear();
        return;
    }
    // An unfinished attendance goes on only on an explicit Yes. No is the default, so anything
    // else clears the number.
    if (!c->concluido
        && m_ctx.prompter->ask(Message{kAtendimentoNaoConcluido, kAviso, Icon::Question, Buttons::YesNo, Answer::No})
            != Answer::Yes) {
        txtAtendimento->clear();
        return;
    }
    // Being paid is checked only after the question, so a paid, unfinished attendance is asked
    // about first and then refused.
    if (c->pago) {
        m_ctx.prompter->warn(kAtendimentoJaPagoJanela, kAviso);
        txtAtendimento->clear();
        return;
    }
    lblProprietarioAtendimento->setText(c->proprietario);
    lblAnimalAtendimento->setText(c->animal);
    lblValor->setText(ui::Formatar_Numero(c->valorTotal, 2));
    // Focus moves to "&OK" after a valid number, so Enter confirms it.
    cmdOK->setFocus();
}

void P_Atend::sairProprietario()
{
    m_proprietario = 0;
    lblProprietario->setText(kTodos);
    const qint64 n = codigo(txtProprietario);
    if (n == 0) {
        txtProprietario->clear();
        return;
    }
    Result<std::optional<QString>> nome = nomeProprietario(m_docs, n);
    if (!nome) {
        erro(nome.error());
        return;
    }
    if (!nome->has_value()) {
        m_ctx.prompter->warn(kProprietarioNaoCadastrado);
        txtProprietario->clear();
        // Focus returns to the field so the unknown code is corrected before moving on.
        txtProprietario->setFocus();
        return;
    }
    m_proprietario = n;
    lblProprietario->setText(**nome);
}

void P_Atend::sairAnimal()
{
    m_animal = 0;
    lblAnimal->setText(kTodos);
    const qint64 n = codigo(txtAnimal);
    if (n == 0) {
        txtAnimal->clear();
        return;
    }
    // The current owner code (0 when none is chosen) goes to the lookup together with the animal
    // code.
    Result<std::optional<QString>> nome = nomeAnimal(m_docs, n, m_proprietario);
    if (!nome) {
        erro(nome.error());
        return;
    }
    if (!nome->has_value()) {
        m_ctx.prompter->warn(kAnimalNaoCadastrado);
        txtAnimal->clear();
        txtAnimal->setFocus();
        return;
    }
    m_animal = n;
    lblAnimal->setText(**nome);
}

bool P_Atend::marcada(int linha) const
{
    // A row with no item, for example one past the grid's end, counts as unmarked.
    const QTableWidgetItem *cel = grdServicos->item(linha, Atendimento);
    return cel && cel->font().bold();
}

void P_Atend::marcar(int linha)
{
    if (linha < 0 || linha >= m_servicos.size())
        return;
    // Whether to mark or unmark is decided by the clicked row alone and then applied to every row
    // of the same attendance. For example, with rows 0 and 1 in attendance 7 and row 2 in
    // attendance 9, double-clicking row 1 marks rows 0 and 1, and row 2 is left unchanged.
    const bool marcar = !marcada(linha);
    const qint64 atendimento = m_servicos[linha].atendimento;
    for (int l = 0; l < m_servicos.size(); ++l) {
        if (m_servicos[l].atendimento != atendimento)
            continue;
        for (int c = 0; c < Colunas; ++c) {
            QTableWidgetItem *cel = grdServicos->item(l, c);
            QFont f = cel->font();
            f.setBold(marcar);
            cel->setFont(f);
            cel->setForeground(marcar ? QColor(0x00, 0x00, 0xFF) : QColor(Qt::black));
        }
    }
    bool algum = false;
    for (int l = 0; l < m_servicos.size(); ++l)
        algum = algum || marcada(l);
    // While anything is marked, the number field is cleared and disabled, so confirmar answers
    // with the marks. Unmarking the last row enables the field again.
    if (algum) {
        txtAtendimento->clear();
        for (QLabel *l : {lblProprietarioAtendimento, lblAnimalAtendimento, lblValor})
            l->clear();
    }
    txtAtendimento->setEnabled(!algum);
}

void P_Atend::abrirProfissionais(int linha)
{
    if (linha < 0 || linha >= m_servicos.size() || lstProfissional->count() == 0)
        return;
    // The row is remembered because activated reports only the combo index, not the grid row.
    m_linhaProfissional = linha;
    const QRect celula = grdServicos->visualItemRect(grdServicos->item(linha, ColProfissional));
    lstProfissional->setGeometry(celula);
    // findData gives -1 when the service's professional is not in the list, which leaves the combo
    // with no current item.
    const int atual = lstProfissional->findData(m_servicos[linha].profissional);
    lstProfissional->setCurrentIndex(atual);
    lstProfissional->show();
    lstProfissional->setFocus();
}

void P_Atend::escolherProfissional(int indice)
{
    // The row is taken and reset before any early return, so a later choice can never be applied
    // to a stale row.
    const int linha = m_linhaProfissional;
    lstProfissional->hide();
    m_linhaProfissional = -1;
    if (linha < 0 || linha >= m_servicos.size() || indice < 0)
        return;
    const qint64 profissional = lstProfissional->itemData(indice).toLongLong();
    // The database is written first; memory and the grid change only on success. On failure the
    // grid keeps showing the stored professional.
    if (Status s = definirProfissional(m_docs, m_servicos[linha].codigo, profissional); !s) {
        erro(s.error());
        return;
    }
    m_servicos[linha].profissional = profissional;
    m_servicos[linha].nomeProfissional = lstProfissional->itemText(indice);
    grdServicos->item(linha, ColProfissional)->setText(lstProfissional->itemText(indice));
    grdServicos->setFocus();
}

void P_Atend::confirmar()
{
    // A typed number wins while its field is enabled; the tag is then just that number, such as
    // "123". The field is disabled whenever rows are marked.
    if (txtAtendimento->isEnabled() && codigo(txtAtendimento) > 0) {
        m_tag = QString::number(codigo(txtAtendimento));
        accept();
        return;
    }
    QList<ServicoAtendimento> marcados;
    for (int l = 0; l < m_servicos.size(); ++l)
        if (marcada(l))
            marcados << m_servicos[l];
    if (marcados.isEmpty()) {
        m_ctx.prompter->warn(kInformeAtendimento);
        return;
    }
    // The tag is built from the marked services in grid order.
    m_tag = tagAtendimentos(marcados);
    accept();
}

void P_Atend::reject()
{
    // Esc with the combo open only closes the combo; a second Esc closes the dialog with an empty
    // tag.
    if (lstProfissional->isVisible()) {
        lstProfissional->hide();
        grdServicos->setFocus();
        return;
    }
    m_tag.clear();
    QDialog::reject();
}

bool P_Atend::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtProprietario || watched == txtAnimal)) {
        // A filter being changed empties the list.
        grdServicos->setRowCount(0);
        m_servicos.clear();
        // The marks disappeared with the rows, so the number field is usable again.
        txtAtendimento->setEnabled(true);
    }
    // The sair* checks can show message boxes or move the focus, which sends more FocusOut events.
    // m_saindo keeps those from starting a second check while one is running.
    if (event->type() == QEvent::FocusOut && !m_saindo) {
        m_saindo = true;
        auto *campo = qobject_cast<QWidget *>(watched);
        if (watched == txtAtendimento && ui::Deve_Validar(this, campo))
            sairNumero();
        else if (watched == txtProprietario && QWidget::focusWidget() != cmdCancelar)
            sairProprietario();
        else if (watched == txtAnimal && QWidget::focusWidget() != cmdCancelar)
            sairAnimal();
        m_saindo = false;
    }
    if (watched == grdServicos && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Enter, Return and Space toggle the current row's attendance and are consumed; other keys
        // pass on.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
            marcar(grdServicos->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pdv::orcamentos
