/*
 * Lists the screens that have help rows and opens the help of the chosen one. Both "&Abrir" and
 * activating an item go through abrirSelecionada. "&Menu" rejects the dialog. The list is filled
 * once, from the database, when the dialog is built.
 */
#include "shell/helpindex.h"

#include "data/database.h"
#include "platform/prompter.h"
#include "ui/keys.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pdv::shell {

HelpIndex::HelpIndex(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Indice_Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    auto *layout = new QVBoxLayout(this);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstTelas"));
    m_lista->setProperty(ui::kKeepEnter, true);
    layout->addWidget(m_lista, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *abrir = new QPushButton(QStringLiteral("&Abrir"), this);
    abrir->setObjectName(QStringLiteral("cmdAbrir"));
    auto *menu = new QPushButton(QStringLiteral("&Menu"), this);
    menu->setObjectName(QStringLiteral("cmdMenu"));
    menu->setProperty(ui::kTag, ui::kAbandonar);
    botoes->addWidget(abrir);
    botoes->addWidget(menu);
    layout->addLayout(botoes);
    connect(abrir, &QPushButton::clicked, this, &HelpIndex::abrirSelecionada);
    connect(menu, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lista, &QListWidget::itemActivated, this, &HelpIndex::abrirSelecionada);

    // lower() with DISTINCT lists screens whose names differ only in case once, in alphabetical
    // order. Rows with an empty name are skipped below.
    Result<data::Rows> rows = ctx.db->select(QStringLiteral("SELECT DISTINCT lower(Tela) FROM Help ORDER BY 1"));
    if (!rows) {
        // If the query fails, the message is shown and the dialog opens with an empty list.
        ctx.prompter->error(rows.message());
    } else {
        while (rows->next())
            if (!rows->text(0).isEmpty())
                m_lista->addItem(rows->text(0));
    }
    // The first row is selected, so "&Abrir" or Enter works without a click first. With no rows,
    // nothing is current and abrirSelecionada does nothing.
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
    resize(320, 400);
}

void HelpIndex::abrirSelecionada()
{
    QListWidgetItem *item = m_lista->currentItem();
    if (!item)
        return;
    // The lower-case screen name from the list is passed both as the help title and as the key the
    // help is looked up by.
    m_ctx.ajuda(this, item->text(), item->text(), false);
}

} // namespace pdv::shell
