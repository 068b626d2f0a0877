/*
 * Tests the panel that shows a site's folder beside the source of a page, by driving a real window
 * over files in a folder on disk. Before each test init turns the panel off, opens the window and
 * writes a small site; most tests then open a page through the menu, show the panel and compare
 * its tree, geometry or focus. The file model reads folders in the background, so checks on the
 * tree wait or poll. Dialogs are answered by steps given to driver_ before the action that opens
 * them. The panel's setting is shared by the windows, which is why it is reset each time.
 */
#include "core/document/document.h"
#include "core/settings/settings.h"
#include "dialogs/sitepanel.h"
#include "testfiles.h"
#include "testmain.h"
#include "typing.h"
#include "windowfixture.h"

#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>

namespace {

// The site's files by name, as the tree shows them under a folder.
QStringList shownNames(QTreeView *tree, const QModelIndex &parent)
{
    QStringList names;
    const QAbstractItemModel *model = tree->model();
    // The model knows only the rows it has read so far. Right after a folder is set the list may
    // be short, so callers compare it with QTRY macros.
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    return names;
}

} // namespace

// QObject has to come first among the bases, as moc requires. The fixture is a private base, which
// keeps its members usable here and out of the test's interface.
class TestSitePanel : public QObject, private WindowFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheFolderOfTheDocument();
    void takesItsWidthFromTheSource();
    void keysGoThroughItBeforeTheText();
    void shownInEveryWindowAndRemembered();
    void openSiteFolder();
    void followsTheDisk();
    void doubleClickOpens_data();
    void doubleClickOpens();
    void pictureToolTip();
    void pictureDraggedIntoTheSource_data();
    void pictureDraggedIntoTheSource();

private:
    void makeSite();
    void openPage(const QString &name);
    SitePanel *panel() const { return form_->findChild<SitePanel *>(); }
    QTreeView *tree() const { return panel()->tree(); }
    // Gives null if the tree's model is not a QFileSystemModel itself, for instance if a proxy
    // were put between them.
    QFileSystemModel *model() const { return qobject_cast<QFileSystemModel *>(tree()->model()); }
    // The index of a file of the site, once the tree has read its folder.
    QModelIndex indexOf(const QString &name) const;
    // Where the tree shows a file, once it has read and sorted its folder.
    QPoint placeOf(const QString &name) const;
    void doubleClick(QPoint place);
    QAction *action(const char *name) const { return form_->findChild<QAction *>(QLatin1String(name)); }
};

void TestSitePanel::init()
{
    // Set before the window opens, because a new window takes the panel's state from this setting.
    // A test that left it on would change the start of the next.
    Settings::instance().sitePanel.setValue(false);
    open();
    makeSite();
}

void TestSitePanel::cleanup()
{
    // Windows opened by a double click are closed here, while form_ is left to close(). Clearing
    // the modified mark first leaves no unsaved changes for the closing window to ask about.
    for (Form1 *window : shownMainWindows()) {
        if (window != form_.get()) {
            window->document()->setModified(false);
            window->close();
        }
    }
    close();
}

void TestSitePanel::makeSite()
{
    writeAll(path("index.html"), windows1251(QStringLiteral("<html><body>Главная</body></html>")));
    writeAll(path("о нас.htm"), windows1251(QStringLiteral("<p>О нас</p>")));
    writeAll(path("style.css"), "body { color: black }");
    writeAll(path("menu.js"), "var a = 1;");
    // Here to be left out: the tree's expected list in showsTheFolderOfTheDocument has no such
    // name.
    writeAll(path("notes.txt"), "not part of the site");
    QVERIFY(QDir().mkpath(path("картинки")));
    // The 30 by 20 size comes back in the width and height of the tag expected after a drag.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path("картинки/кот.png")));
    // scaled() does not keep proportions by default, so this picture really is 400 by 100, the
    // size its tooltip has to show.
    QVERIFY(picture.scaled(400, 100).save(path("banner.bmp")));
}

void TestSitePanel::openPage(const QString &name)
{
    // Given before the trigger, since a modal dialog holds up trigger() until it is closed. A
    // failed check further down leaves only this helper, and the calling test goes on.
    driver_->chooseFile(path(name));
    action("mnuOpen")->trigger();
    QCOMPARE(form_->document()->Pathik(), path(name));
    QVERIFY(activate(form_.get()));
}

QModelIndex TestSitePanel::indexOf(const QString &name) const
{
    QModelIndex found;
    (void)QTest::qWaitFor([&] {
        // Asked again on each turn, as an index taken before the folder is read may be invalid. If
        // the time runs out, the last index is returned as it is, so a caller may get an invalid
        // one.
        found = model()->index(path(name));
        return found.isValid() && !model()->fileInfo(found).fileName().isEmpty();
    });
    return found;
}

QPoint TestSitePanel::placeOf(const QString &name) const
{
    QPoint place;
    // The tree sorts what it has read a moment later.
    const bool settled = QTest::qWaitFor([&] {
        const QModelIndex index = indexOf(name);
        tree()->scrollTo(index);
        place = tree()->visualRect(index).center();
        // The pause lets a pending sort happen. If another file then stands at the place, the next
        // turn scrolls and measures again; only a place that held still is returned. After a
        // timeout the caller gets (-1, -1), which lies outside the tree.
        QTest::qWait(20);
        return tree()->indexAt(place) == indexOf(name);
    });
    return settled ? place : QPoint(-1, -1);
}

void TestSitePanel::doubleClick(QPoint place)
{
    // An item view accepts a double click only on the item that was pressed last, so a plain click
    // on the same place goes first. Both go to the viewport, where the view takes its mouse
    // events.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, place);
}

void TestSitePanel::showsTheFolderOfTheDocument()
{
    openPage(QStringLiteral("index.html"));
    action("mnuSitePanel")->trigger();
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->folder(), dir_->path());
    const QModelIndex root = tree()->rootIndex();
    QCOMPARE(model()->filePath(root), dir_->path());
    // Folders come before files, and Latin names before Cyrillic ones. The comparison is repeated
    // until the model has read and sorted the folder.
    QTRY_COMPARE(shownNames(tree(), root), (QStringList{QStringLiteral("картинки"), QStringLiteral("banner.bmp"),
                                                         QStringLiteral("index.html"), QStringLiteral("menu.js"),
                                                         QStringLiteral("style.css"), QStringLiteral("о нас.htm")}));
    for (const QString &name : {QStringLiteral("index.html"), QStringLiteral("banner.bmp"), QStringLiteral("style.css"),
                                QStringLiteral("menu.js"), QStringLiteral("картинки")})
        QVERIFY2(!model()->fileIcon(indexOf(name)).isNull(), qPrintable(name));
    // Icons with different cache keys are different icons, so a page and a picture can be told
    // apart in the tree.
    QVERIFY(model()->fileIcon(indexOf(QStringLiteral("index.html"))).cacheKey()
            != model()->fileIcon(indexOf(QStringLiteral("banner.bmp"))).cacheKey());
}

void TestSitePanel::takesItsWidthFromTheSource()
{
    // Taken while the panel is hidden; the later checks measure against it that the two together
    // fill the same space.
    const QRect alone = box()->geometry();
    action("mnuSitePanel")->trigger();
    QVERIFY(panel()->isVisible());
    // Beside the source, at its left, as high as it is.
    QCOMPARE(panel()->geometry().top(), alone.top());
    QCOMPARE(panel()->geometry().left(), alone.left());
    QCOMPARE(panel()->height(), alone.height());
    // QRect::right() is the last column inside: a panel at 0 with width 200 has right 199, and the
    // source must start at 200.
    QCOMPARE(box()->geometry().left(), panel()->geometry().right() + 1);
    QCOMPARE(box()->geometry().right(), alone.right());
    // Resizing the window keeps them side by side.
    form_->resize(form_->width() + 200, form_->height());
    // The layout may follow the resize a little later, so the check is repeated until it holds.
    QTRY_COMPARE(box()->geometry().left(), panel()->geometry().right() + 1);
    QCOMPARE(panel()->height(), box()->height());
    // Closed with its own button, the source has the width again.
    panel()->findChild<QAbstractButton *>(QStringLiteral("cmdCloseSite"))->click();
    QVERIFY(!panel()->isVisible());
    QVERIFY(!action("mnuSitePanel")->isChecked());
    QCOMPARE(box()->geometry().left(), alone.left());
}

// Back from the text into the panel, its tree then its close button; on
// from the text round to the toolbar.
void TestSitePanel::keysGoThroughItBeforeTheText()
{
    openPage(QStringLiteral("index.html"));
    action("mnuSitePanel")->trigger();
    // Showing the panel must leave the focus in the text, where the key presses below start.
    QVERIFY(box()->hasFocus());
    pressKey(box(), Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tree());
    pressKey(box(), Qt::SHIFT | Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdCloseSite"));
    // Two steps forward: from the close button to the tree, then from the tree to the text.
    pressKey(box(), Qt::Key_Tab);
    pressKey(box(), Qt::Key_Tab);
    QVERIFY(box()->hasFocus());
    pressKey(box(), Qt::CTRL | Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
}

void TestSitePanel::shownInEveryWindowAndRemembered()
{
    action("mnuSitePanel")->trigger();
    QVERIFY(Settings::instance().sitePanel.value());
    // Made while the setting is on, so it has to come up with the panel shown and its menu item
    // checked. Turning it off there must also hide the panel of the first window.
    Form1 other;
    other.show();
    QVERIFY(other.findChild<SitePanel *>()->isVisible());
    QVERIFY(other.findChild<QAction *>(QStringLiteral("mnuSitePanel"))->isChecked());
    other.findChild<QAction *>(QStringLiteral("mnuSitePanel"))->trigger();
    QVERIFY(!panel()->isVisible());
    QVERIFY(!Settings::instance().sitePanel.value());
}

void TestSitePanel::openSiteFolder()
{
    // A new document has no folder: the panel says how to choose one.
    action("mnuSitePanel")->trigger();
    QVERIFY(panel()->findChild<QLabel *>(QStringLiteral("lblSiteHint"))->isVisible());
    QVERIFY(!tree()->isVisible());
    // The answer is set up before the action is triggered, as the dialog blocks until it is
    // closed. The file mode check makes sure that folders, not files, are asked for.
    driver_->next<QFileDialog>([this](QFileDialog *dialog) {
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        ModalDriver::typeFileName(dialog, path(QStringLiteral("картинки")));
    });
    action("mnuOpenSiteFolder")->trigger();
    QVERIFY(driver_->done());
    QCOMPARE(panel()->folder(), path(QStringLiteral("картинки")));
    QVERIFY(tree()->isVisible());
    QTRY_COMPARE(shownNames(tree(), tree()->rootIndex()), QStringList{QStringLiteral("кот.png")});
    // A page opened from elsewhere brings its own folder.
    QVERIFY(activate(form_.get()));
    openPage(QStringLiteral("index.html"));
    QCOMPARE(panel()->folder(), dir_->path());
}

void TestSitePanel::followsTheDisk()
{
    openPage(QStringLiteral("index.html"));
    action("mnuSitePanel")->trigger();
    // Waiting for menu.js first gives the last check its meaning: in a folder not yet read the
    // name would be missing anyway.
    QTRY_VERIFY(shownNames(tree(), tree()->rootIndex()).contains(QStringLiteral("menu.js")));
    writeAll(path("new.html"), "<p>new</p>");
    QVERIFY(QFile::remove(path("menu.js")));
    QTRY_VERIFY(shownNames(tree(), tree()->rootIndex()).contains(QStringLiteral("new.html")));
    QTRY_VERIFY(!shownNames(tree(), tree()->rootIndex()).contains(QStringLiteral("menu.js")));
}

void TestSitePanel::doubleClickOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed"); // the document has unsaved changes
    QTest::addColumn<bool>("newWindow");
    QTest::newRow("page, no changes: here") << QStringLiteral("о нас.htm") << false << false;
    QTest::newRow("style sheet, no changes: here") << QStringLiteral("style.css") << false << false;
    QTest::newRow("page, changes: a new window") << QStringLiteral("о нас.htm") << true << true;
}

void TestSitePanel::doubleClickOpens()
{
    QFETCH(QString, name);
    QFETCH(bool, changed);
    QFETCH(bool, newWindow);
    openPage(QStringLiteral("index.html"));
    // Typing marks the document as modified, which alone decides between opening here and opening
    // a new window.
    if (changed)
        typeText(box(), QStringLiteral("правка"));
    action("mnuSitePanel")->trigger();
    // Measured once and used for both double clicks, as the tree of this window stays the same in
    // between.
    const QPoint place = placeOf(name);
    doubleClick(place);
    QList<Form1 *> windows = shownMainWindows();
    if (!newWindow) {
        QCOMPARE(windows.size(), 1);
        QCOMPARE(form_->document()->Pathik(), path(name));
        return;
    }
    // The first window must keep its page and its unsaved changes; the chosen file goes to the
    // other window.
    QCOMPARE(form_->document()->Pathik(), path(QStringLiteral("index.html")));
    QVERIFY(form_->document()->isModified());
    QTRY_COMPARE(shownMainWindows().size(), 2);
    windows = shownMainWindows();
    // With form_ taken out, the one window left of the two is the new one.
    windows.removeOne(form_.get());
    Form1 *other = windows.constFirst();
    QTRY_COMPARE(other->document()->Pathik(), path(name));
    // Chosen again, the page's own window comes forward; no third opens.
    QVERIFY(activate(form_.get()));
    doubleClick(place);
    QTRY_VERIFY(other->isActiveWindow());
    QCOMPARE(shownMainWindows().size(), 2);
}

void TestSitePanel::pictureToolTip()
{
    openPage(QStringLiteral("index.html"));
    action("mnuSitePanel")->trigger();
    const QString tip = indexOf(QStringLiteral("banner.bmp")).data(Qt::ToolTipRole).toString();
    // The shown size is 160 by 40, both sides of 400 by 100 times 0.4.
    QVERIFY2(tip.contains(QStringLiteral("400 × 100 пикселей, ")) && tip.contains(QStringLiteral(" КиБ")), qPrintable(tip));
    // Shown small, in its own proportions.
    QVERIFY2(tip.contains(QStringLiteral("width=\"160\" height=\"40\"")), qPrintable(tip));
    QVERIFY(tip.contains(QUrl::fromLocalFile(path("banner.bmp")).toString()));
}

void TestSitePanel::pictureDraggedIntoTheSource_data()
{
    // The address is relative to the folder of the page: the same picture needs the folder name
    // from index.html, but only its own name from a page lying beside it. Cyrillic letters are
    // percent-encoded.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    QTest::newRow("from the page's folder")
        << QStringLiteral("index.html")
        << QStringLiteral("<img src=\"%D0%BA%D0%B0%D1%80%D1%82%D0%B8%D0%BD%D0%BA%D0%B8/%D0%BA%D0%BE%D1%82.png\" "
                          "width=\"30\" height=\"20\" alt=\"\">");
    QTest::newRow("from a page in a subfolder") << QStringLiteral("картинки/page.html")
                                                 << QStringLiteral("<img src=\"%D0%BA%D0%BE%D1%82.png\" width=\"30\" "
                                                                   "height=\"20\" alt=\"\">");
}

void TestSitePanel::pictureDraggedIntoTheSource()
{
    QFETCH(QString, page);
    QFETCH(QString, expected);
    // Written here and not in makeSite, because openSiteFolder expects the picture to be the only
    // file in that folder.
    writeAll(path(QStringLiteral("картинки/page.html")), "<p></p>");
    openPage(page);
    action("mnuSitePanel")->trigger();
    const QModelIndex picture = indexOf(QStringLiteral("картинки/кот.png"));
    QVERIFY(picture.isValid());
    // What the tree gives to a drag of the picture, dropped at the start of the source.
    std::unique_ptr<QMimeData> dragged(model()->mimeData({picture}));
    // The caller owns what mimeData() returns. The two events only point to it, so it has to live
    // until the drop has been handled.
    QVERIFY(dragged);
    const QPoint start = box()->cursorRect(QTextCursor(box()->document())).center();
    // The enter event comes first, as in a real drag, and has to be accepted before a drop is
    // offered. Both are sent to the viewport, and start is in its coordinates.
    QDragEnterEvent enter(start, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(box()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(start, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(box()->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    // Only the beginning is compared, since the page's own text follows the inserted tag.
    QVERIFY2(box()->text().startsWith(expected), qPrintable(box()->text()));
}

TESSARIN_TEST_MAIN(TestSitePanel)
#include "tst_sitepanel.moc"
