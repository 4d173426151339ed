/*
 * A key filter on a code field opens the search window and hands back the chosen code. A typed
 * letter or sign, or F2, opens the window through procurar. The chosen code either goes to the
 * caller's escolhido callback, or is written into the field and followed by a Tab sent to it. The
 * request is built afresh at each opening by a RequestFactory. The product factory reads its
 * columns from the database and reports failures through the Prompter.
 */
#include "search/searchkeys.h"

#include "platform/prompter.h"
#include "search/p_procur.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace pdv::search {

namespace {

class CodeFieldFilter final : public QObject {
public:
    // Parented to the field, so the filter is deleted with it.
    CodeFieldFilter(QLineEdit *field, SearchEnvironment env, Prompter &prompter, RequestFactory request, bool produto,
                    CodeFieldOptions opcoes)
        : QObject(field), m_field(field), m_env(std::move(env)), m_prompter(prompter), m_request(std::move(request)),
          m_produto(produto), m_opcoes(std::move(opcoes))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        // With searches off, every key reaches the field as ordinary typing.
        if (m_opcoes.ativo && !m_opcoes.ativo())
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // Only bare F2; F2 with a modifier goes on to the field.
        if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
            abrir(QString(), m_opcoes.preencherNoF2);
            return true;
        }
        const QString typed = e->text();
        // Keys with no text (arrows, function keys) or with several characters pass through.
        if (typed.size() != 1)
            return false;
        const QChar c = typed.at(0);
        // Digits are typed as codes; control characters such as Backspace, Tab, Enter and Delete
        // keep their usual work.
        if (c.isDigit() || c.unicode() < 32 || c.unicode() == 127)
            return false;
        if (m_opcoes.abreCom && !m_opcoes.abreCom(c))
            return false;
        // Worked: a product field holding "12" with "a" typed opens with "A12"; a customer field
        // opens with "A". The field is cleared and the key consumed, so the character never lands
        // in it.
        QString inicio = QString(c).toUpper();
        if (m_produto)
            inicio += m_field->text().toUpper();
        m_field->clear();
        m_field->end(false);
        abrir(inicio, true);
        return true;
    }

private:
    void abrir(const QString &inicio, bool preencher)
    {
        const std::optional<SearchRequest> request = m_request ? m_request() : std::nullopt;
        // No request means no window, yet the key was still consumed by the caller.
        if (!request)
            return;
        const QString codigo = procurar(m_env, m_prompter, *request, inicio, false, m_field->window());
        if (codigo.isEmpty() || !m_field)
            return;
        // With escolhido set, the field is left untouched whatever preencher says.
        if (m_opcoes.escolhido) {
            m_opcoes.escolhido(codigo);
            return;
        }
        // False only for F2 when preencherNoF2 is off.
        if (!preencher)
            return;
        m_field->setText(codigo);
        m_field->setFocus();
        // Leaving with Tab runs the field's own lookup, as a typed code would.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_field, &tab);
    }

    QLineEdit *m_field;
    SearchEnvironment m_env;
    Prompter &m_prompter;
    RequestFactory m_request;
    bool m_produto;
    CodeFieldOptions m_opcoes;
};

} // namespace

QObject *instalarPesquisa(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter, RequestFactory request,
                          bool produto, CodeFieldOptions opcoes)
{
    return new CodeFieldFilter(field, env, prompter, std::move(request), produto, std::move(opcoes));
}

QObject *Pesquisar_Cliente(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter, CodeFieldOptions opcoes)
{
    // The customer request is fixed, so its factory never returns nullopt.
    return instalarPesquisa(
        field, env, prompter, [] { return std::optional<SearchRequest>(customerSearch()); }, false, std::move(opcoes));
}

QObject *Pesquisar_Produto(QLineEdit *field, const SearchEnvironment &env, Prompter &prompter, CodeFieldOptions opcoes)
{
    // env is copied into the factory but prompter is captured by reference, so the Prompter must
    // outlive the field.
    RequestFactory factory = [env, &prompter]() -> std::optional<SearchRequest> {
        if (!env.db || !env.config)
            return std::nullopt;
        Result<std::optional<SearchRequest>> r = productSearch(*env.db, *env.config);
        // The error is shown and no window opens.
        if (!r) {
            prompter.error(r.message());
            return std::nullopt;
        }
        return *r;
    };
    return instalarPesquisa(field, env, prompter, std::move(factory), true, std::move(opcoes));
}

} // namespace pdv::search
