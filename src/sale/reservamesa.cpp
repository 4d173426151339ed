/*
 * Builds the table-reservation dialog and returns its three typed fields trimmed. The customer
 * field keeps its text in upper case. Choosing a customer through the F2 search stores the code in
 * a property of the field, and clienteEscolhido reads it to fill all three fields from the Cliente
 * table. The tag starts as "cancelado" and only the confirm button clears it, so a caller reading
 * cancelou() after exec() sees every other way out as a cancellation.
 */
#include "sale/reservamesa.h"

#include "search/searchkeys.h"
#include "ui/keys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::sale {

ReservaMesa::ReservaMesa(const QString &tituloMesa, const search::SearchEnvironment &ambiente, Prompter &prompter,
                         QWidget *parent)
    : QDialog(parent), m_ambiente(ambiente)
{
    setObjectName(QStringLiteral("frmReserva"));
    setWindowTitle(QStringLiteral("Confirmar reserva da mesa: ") + tituloMesa);
    setModal(true);
    m_cliente = new QLineEdit(this);
    m_cliente->setObjectName(QStringLiteral("txtCliente"));
    m_cliente->setMaxLength(100);
    m_fone = new QLineEdit(this);
    m_fone->setObjectName(QStringLiteral("txtFone"));
    m_fone->setMaxLength(20);
    m_observacao = new QLineEdit(this);
    m_observacao->setObjectName(QStringLiteral("txtObservacao"));
    m_observacao->setMaxLength(50);
    // The name is typed in upper case.
    connect(m_cliente, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Text already in upper case is left alone. The cursor position is saved and restored
        // because setText moves the cursor to the end. setText does not emit textEdited, so the
        // rewrite does not re-enter this handler.
        if (t != t.toUpper()) {
            const int pos = m_cliente->cursorPosition();
            m_cliente->setText(t.toUpper());
            m_cliente->setCursorPosition(pos);
        }
    });
    // F2 only: letters are the name being typed.
    search::CodeFieldOptions opcoes;
    opcoes.abreCom = [](QChar) { return false; };
    // The chosen code is parked in a property of the name field, and clienteEscolhido reads it
    // back from there to fill the form.
    opcoes.escolhido = [this](const QString &codigo) {
        m_cliente->setProperty("codigoEscolhido", codigo);
        clienteEscolhido();
    };
    search::Pesquisar_Cliente(m_cliente, m_ambiente, prompter, opcoes);

    auto *confirmar = new QPushButton(QStringLiteral("C&onfirmar"), this);
    confirmar->setObjectName(QStringLiteral("cmdConfirmar"));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar->setProperty(ui::kTag, ui::kAbandonar);
    for (QPushButton *b : {confirmar, cancelar})
        b->setAutoDefault(false);
    // Only this path clears the tag; Cancelar, Esc and closing the window leave it as "cancelado".
    connect(confirmar, &QPushButton::clicked, this, [this] {
        m_tag.clear();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &ReservaMesa::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Cliente (F2)"), m_cliente);
    form->addRow(QStringLiteral("Telefone"), m_fone);
    form->addRow(QStringLiteral("Observação"), m_observacao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    ui::Preparar_Campos(this);
}

QString ReservaMesa::cliente() const
{
    return m_cliente->text().trimmed();
}

QString ReservaMesa::fone() const
{
    return m_fone->text().trimmed();
}

QString ReservaMesa::observacao() const
{
    return m_observacao->text().trimmed();
}

void ReservaMesa::clienteEscolhido()
{
    if (!m_ambiente.db)
        return;
    // toLongLong yields 0 when the stored text is not a number.
    const qint64 codigo = m_cliente->property("codigoEscolhido").toString().toLongLong();
    // Observacao is not a column of every back office's customers.
    const bool comObservacao = m_ambiente.db->hasColumn(QStringLiteral("Cliente"), QStringLiteral("Observacao"));
    // The second query puts an empty string in the third column, so the row is read the same way
    // whichever query runs.
    Result<data::Rows> r = m_ambiente.db->select(
        comObservacao ? QStringLiteral("SELECT Nome, Fone, Observacao FROM Cliente WHERE Codigo = ?")
                      : QStringLiteral("SELECT Nome, Fone, '' FROM Cliente WHERE Codigo = ?"),
        {codigo});
    // A failed query or an unknown code leaves the typed fields as they are.
    if (!r || !r->next())
        return;
    // The name is upper-cased like a typed name, and each value is cut to the same length as its
    // field's limit (100, 20 and 50).
    m_cliente->setText(r->text(0).toUpper().left(100));
    m_fone->setText(r->text(1).left(20));
    m_observacao->setText(r->text(2).left(50));
    // Focus moves to the phone, the field after the one just filled.
    m_fone->setFocus();
}

void ReservaMesa::reject()
{
    // QDialog routes Esc and the window's close through reject, so both count as cancelling too.
    m_tag = QStringLiteral("cancelado");
    QDialog::reject();
}

} // namespace pdv::sale
