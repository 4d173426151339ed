#pragma once

#include "shell/appcontext.h"

#include <QDialog>

class QListWidget;

namespace pdv::shell {

// The help index of the "A&juda" menu: the screens that have a help page;
// Enter or a double click opens the page.
class HelpIndex : public QDialog {
    Q_OBJECT
public:
    HelpIndex(AppContext &ctx, QWidget *parent = nullptr);

    QListWidget *lista() const { return m_lista; }
    void abrirSelecionada();

private:
    AppContext &m_ctx;
    QListWidget *m_lista = nullptr;
};

} // namespace pdv::shell
