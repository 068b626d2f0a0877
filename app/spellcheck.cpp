#include "app/spellcheck.h"

#include "app/editcommands.h"
#include "core/checking/documentwords.h"
#include "core/checking/spellchecker.h"
#include "core/checking/userdictionary.h"
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The suggestions the pop-up offers at most.
constexpr int mostSuggestions = 7;
// Characters checked beyond each end of the shown part, at least.
constexpr int leastMargin = 2000;

const QString spellingTitle = QStringLiteral("Проверка орфографии");

struct DictionaryPackage {
    const char *dictionary;
    const char *package;
};
constexpr DictionaryPackage dictionaryPackages[] = {
    {"ru_RU", "hunspell-ru"},
    {"en_US", "hunspell-en-us"},
};

// One checker for every window, so that the dictionaries are read once and
// a word added in one window counts in all.
std::shared_ptr<SpellChecker> sharedChecker()
{
    // A weak pointer lets the dictionaries go when nobody holds the checker any more; the next
    // window to switch checking on loads them again.
    static std::weak_ptr<SpellChecker> shared;
    std::shared_ptr<SpellChecker> checker = shared.lock();
    if (!checker) {
        const WaitCursor hourglass;
        checker = std::make_shared<SpellChecker>(SpellChecker::dictionaryFolders(), UserDictionary::defaultPath());
        shared = checker;
    }
    return checker;
}

QTextCharFormat misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

} // namespace

SpellCheck::SpellCheck(EditorHost &host, QMenu *view, EditCommands &editCommands, QObject *parent)
    : QObject(parent)
    , host_(host)
    , words_(new DocumentWords(host.markup(), this))
{
    view->addSeparator();
    toggle_ = view->addAction(QStringLiteral("Проверять орфографию"));
    toggle_->setObjectName(QStringLiteral("mnuSpelling"));
    toggle_->setCheckable(true);
    Setting<bool> &spelling = Settings::instance().spelling;
    connect(toggle_, &QAction::toggled, this, &SpellCheck::switchTo);
    // The user's choice as it stands once the dictionaries were looked for.
    connect(toggle_, &QAction::triggered, &spelling, &Setting<bool>::setValue);
    // Another window's choice; that window told of missing dictionaries.
    connect(&spelling, &StoredSetting::changed, this, [this] {
        const QScopedValueRollback following(following_, true);
        toggle_->setChecked(Settings::instance().spelling.value());
    });

    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &SpellCheck::recheck);
    // Scrolls, new sizes and looks of the text end in an update of the whole
    // surface; edits are the document's. The caret's blink updates only its
    // own place and changes no word.
    RichTextBox *box = host.richTextBox();
    connect(box, &QPlainTextEdit::updateRequest, this, [this, box](const QRect &area, int dy) {
        if (dy != 0 || area.contains(box->viewport()->rect()))
            pending_.start();
    });
    connect(host.document(), &Document::edited, &pending_, qOverload<>(&QTimer::start));

    editCommands.addPopUpEntries([this](QPoint surfacePoint) { return popUpEntries(surfacePoint); });
    // The dictionaries load once the window is up, not while it is made.
    if (spelling.value())
        QTimer::singleShot(0, toggle_, [this] { toggle_->setChecked(Settings::instance().spelling.value()); });
}

SpellCheck::~SpellCheck() = default;

void SpellCheck::switchTo(bool on)
{
    if (on) {
        checker_ = sharedChecker();
        // The checker may have stayed alive through another window when this one switches on
        // again; UniqueConnection then keeps recheck from being connected twice.
        connect(checker_.get(), &SpellChecker::dictionaryChanged, this, &SpellCheck::recheck, Qt::UniqueConnection);
        if (!dictionariesFound()) {
            checker_.reset();
            // This calls switchTo again with false, which does the recheck; hence the return.
            toggle_->setChecked(false);
            return;
        }
    } else {
        checker_.reset();
    }
    recheck();
}

// Tells the user of a missing dictionary; false when none was found.
bool SpellCheck::dictionariesFound()
{
    const QStringList missing = checker_->missingDictionaries();
    if (missing.isEmpty())
        return true;
    const bool none = missing.size() == int(std::size(dictionaryPackages));
    if (following_)
        return !none;
    QStringList packages;
    for (const DictionaryPackage &known : dictionaryPackages) {
        if (missing.contains(QLatin1String(known.dictionary)))
            packages << QLatin1String(known.package);
    }
    QMessageBox::warning(host_.richTextBox()->window(), spellingTitle,
                         QStringLiteral("Не найдены словари: %1. %2Установите пакеты: %3.")
                             .arg(missing.join(QStringLiteral(", ")),
                                  none ? QString() : QStringLiteral("Слова на этих языках не проверяются. "),
                                  packages.join(QStringLiteral(", "))));
    return !none;
}

void SpellCheck::recheck()
{
    RichTextBox *box = host_.richTextBox();
    if (!checker_) {
        if (!box->marks(RichTextBox::MarkKind::Spelling).isEmpty())
            box->setMarks(RichTextBox::MarkKind::Spelling, {});
        return;
    }
    const auto [top, bottom] = box->positionsInSight();
    const int margin = std::max(bottom - top, leastMargin);
    // The margin's words are checked ahead of a scroll; only the shown ones
    // are marked, as a mark of a line not shown has that line laid out.
    std::vector<std::pair<int, int>> misspelt; // start, end
    for (const DocumentWords::Word &word : words_->wordsIn(top - margin, bottom + margin)) {
        const int end = word.position + int(word.text.size());
        if (!checker_->isCorrect(word.text) && end >= top && word.position <= bottom && !skipped_.contains(word.text))
            misspelt.emplace_back(word.position, end);
    }
    // New marks draw the surface anew; the old ones have followed the edits.
    const QList<QTextEdit::ExtraSelection> &shown = box->marks(RichTextBox::MarkKind::Spelling);
    if (std::equal(misspelt.begin(), misspelt.end(), shown.begin(), shown.end(),
                   [](const std::pair<int, int> &word, const QTextEdit::ExtraSelection &mark) {
                       return word.first == mark.cursor.selectionStart() && word.second == mark.cursor.selectionEnd();
                   }))
        return;
    QList<QTextEdit::ExtraSelection> marks;
    for (const auto &[start, end] : misspelt)
        marks << box->markBetween(start, end, misspeltFormat());
    box->setMarks(RichTextBox::MarkKind::Spelling, marks);
}

// Both ends count: a word from 10 to 15 is found at 10 and also at 15, just behind its last
// letter.
std::optional<QTextEdit::ExtraSelection> SpellCheck::markAt(int position) const
{
    for (const QTextEdit::ExtraSelection &mark : host_.richTextBox()->marks(RichTextBox::MarkKind::Spelling)) {
        if (mark.cursor.selectionStart() <= position && position <= mark.cursor.selectionEnd())
            return mark;
    }
    return std::nullopt;
}

QList<QAction *> SpellCheck::popUpEntries(QPoint surfacePoint)
{
    if (!checker_)
        return {};
    RichTextBox *box = host_.richTextBox();
    const auto mark = markAt(box->cursorForPosition(box->viewport()->mapFrom(box, surfacePoint)).position());
    if (!mark)
        return {};
    const QString word = mark->cursor.selectedText();
    QList<QAction *> entries;
    const QStringList suggestions = checker_->suggestions(word, mostSuggestions);
    for (const QString &suggestion : suggestions) {
        auto *entry = new QAction(suggestion);
        connect(entry, &QAction::triggered, this,
                [this, from = mark->cursor.selectionStart(), to = mark->cursor.selectionEnd(), suggestion] {
                    replaceWord(from, to, suggestion);
                });
        entries << entry;
    }
    if (suggestions.isEmpty()) {
        entries << new QAction(QStringLiteral("Нет вариантов"));
        entries.back()->setEnabled(false);
    }
    auto *separator = new QAction;
    separator->setSeparator(true);
    auto *add = new QAction(QStringLiteral("Добавить в словарь"));
    add->setObjectName(QStringLiteral("mnuAddToDictionary"));
    connect(add, &QAction::triggered, this, [this, word] { addToDictionary(word); });
    auto *skip = new QAction(QStringLiteral("Пропустить"));
    skip->setObjectName(QStringLiteral("mnuSkipWord"));
    connect(skip, &QAction::triggered, this, [this, word] { this->skip(word); });
    return entries << separator << add << skip;
}

void SpellCheck::replaceWord(int from, int to, const QString &by)
{
    if (from >= to)
        return;
    RichTextBox *box = host_.richTextBox();
    const Document *document = host_.document();
    const qint32 start = document->toTextPosition(from);
    const qint32 length = document->toTextPosition(to) - start;
    box->setSelStart(box->replaceText(start, length, by));
}

// Calls no recheck itself: switchTo has connected the checker's dictionaryChanged to it.
void SpellCheck::addToDictionary(const QString &word)
{
    QString failure;
    if (!checker_->addToDictionary(word, &failure))
        QMessageBox::warning(host_.richTextBox()->window(), spellingTitle, failure);
}

// The checker is not told, so it still finds the word wrong; the test in recheck leaves it
// unmarked.
void SpellCheck::skip(const QString &word)
{
    skipped_.insert(word);
    recheck();
}
