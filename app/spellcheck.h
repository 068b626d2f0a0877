#pragma once
// Underlines the misspelt words of the page's text while Вид → "Проверять
// орфографию" is on. Only the shown part of the text and a margin around it
// are checked, again after each edit and scroll. The pop-up over an
// underlined word offers suggestions, "Добавить в словарь" (for every
// window) and "Пропустить" (the word, in this window while it is open).

#include <QAction>
#include <QObject>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <optional>

class DocumentWords;
class EditCommands;
class EditorHost;
class QMenu;
class SpellChecker;

class SpellCheck : public QObject
{
    Q_OBJECT
public:
    SpellCheck(EditorHost &host, QMenu *view, EditCommands &editCommands, QObject *parent);
    ~SpellCheck() override;

    // Underlines the misspelt words of the shown part of the text now.
    void recheck();

private:
    void switchTo(bool on);
    bool dictionariesFound();
    QList<QAction *> popUpEntries(QPoint surfacePoint);
    std::optional<QTextEdit::ExtraSelection> markAt(int position) const;
    // The word at the text document positions from..to.
    void replaceWord(int from, int to, const QString &by);
    void addToDictionary(const QString &word);
    void skip(const QString &word);

    EditorHost &host_;
    QAction *toggle_ = nullptr;
    std::shared_ptr<SpellChecker> checker_;
    DocumentWords *words_;
    QTimer pending_;
    QSet<QString> skipped_;
    bool following_ = false;
};
