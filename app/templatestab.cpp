/*
 * Connects a window's template panel and two menu commands to the shared template library and the
 * snippets setting. Choosing a start document in the panel passes it to DocumentFiles as a new
 * document, while saving goes the other way, from the document's bytes into the library. Snippets
 * are edited in a dialog that asks back through takenBy whether a key is in use, and they reach
 * the setting only when the dialog is accepted.
 */
#include "app/templatestab.h"

#include "app/documentfiles.h"
#include "app/statefolders.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "core/templates/templatelibrary.h"
#include "dialogs/snippetsdialog.h"
#include "dialogs/templatename.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "palette/templatepanel.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

// The panel keeps a callback that holds files by reference, so files must outlive the panel.
TemplatesTab::TemplatesTab(EditorHost &host, DocumentFiles &files, Palette &palette, QFrame *panel,
                           QObject *parent)
    : QObject(parent)
    , host_(host)
    , panel_(new TemplatePanel(palette, panel, library(),
                               [&files](const StartDocument &start) { files.newDocument(start); }, this))
{
}

TemplateLibrary &TemplatesTab::library()
{
    // Made on the first call and kept until the program ends, so the folder is worked out once and
    // each caller gets the same object.
    static TemplateLibrary shared(StateFolders::templates());
    return shared;
}

void TemplatesTab::attachTo(QMenu *fileMenu, QMenu *toolsMenu)
{
    QAction *save = fileMenu->addAction(u"Сохранить как шаблон…"_s);
    save->setObjectName(u"mnuSaveAsTemplate"_s);
    connect(save, &QAction::triggered, this, &TemplatesTab::saveAsTemplate);
    QAction *snippets = toolsMenu->addAction(u"Мои заготовки…"_s);
    snippets->setObjectName(u"mnuSnippets"_s);
    connect(snippets, &QAction::triggered, this, &TemplatesTab::editSnippets);
}

void TemplatesTab::saveAsTemplate()
{
    QWidget *window = host_.richTextBox()->window();
    Document *document = host_.document();
    // Only the last suffix is dropped: "index.ru.html" offers "index.ru". An empty path offers an
    // empty name.
    const QString offered = QFileInfo(document->Pathik()).completeBaseName();
    const TemplateName::Words words{u"Сохранить как шаблон"_s, u"Сохранить"_s};
    const std::optional<QString> name = TemplateName::ask(window, words, offered, library());
    if (!name)
        return;
    // A value here means failure and holds its reason; success returns none and is not announced.
    if (const std::optional<QString> failure = library().save(*name, document->fileBytes(document->format()))) {
        QMessageBox message(QMessageBox::Critical, u"Ошибка"_s,
                            u"Шаблон «%1» не сохранён: %2"_s.arg(*name, *failure), QMessageBox::Ok, window);
        message.exec();
    }
}

void TemplatesTab::editSnippets()
{
    Setting<QVariantList> &kept = Settings::instance().snippets;
    SnippetsDialog dialog(UserSnippets::fromSetting(kept.value()),
                          [this](const QKeySequence &key) { return takenBy(key); },
                          host_.richTextBox()->window());
    if (dialog.exec() == QDialog::Accepted)
        kept.setValue(UserSnippets::toSetting(dialog.snippets()));
}

// An empty string means the key is free; otherwise the text says what uses it.
QString TemplatesTab::takenBy(const QKeySequence &key) const
{
    const QWidget *window = host_.richTextBox()->window();
    const QList<QAction *> &ownKeys = panel_->keyActions();
    for (const QAction *action : window->findChildren<QAction *>()) {
        // The snippets' own keys are the ones being edited, so they must not count as taken by the
        // window.
        if (ownKeys.contains(action))
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            // The "&" only marks the menu's access key and would look odd in the message.
            if (shortcut == key)
                return u"это команда «%1»"_s.arg(action->text().remove(u'&'));
        }
    }
    // The standard keys: the editing surface's moving, selecting, undo, copy, paste...
    for (int standard = QKeySequence::HelpContents; standard <= QKeySequence::Cancel; ++standard) {
        // The bindings differ by platform, so they are asked of Qt. The loop relies on the
        // StandardKey values being consecutive.
        if (QKeySequence::keyBindings(QKeySequence::StandardKey(standard)).contains(key))
            return u"это стандартное сочетание клавиш"_s;
    }
    return {};
}
