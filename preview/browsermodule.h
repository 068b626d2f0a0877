#pragma once
// The seam to the browser engine. The program does not link the engine: the
// module that does is loaded when the first page is shown, so that starting
// the program costs nothing of it.

#include <QString>
#include <QWidget>
#include <QtPlugin>

// A view of web pages, made by the module inside the program's window.
class BrowserView : public QWidget
{
public:
    using QWidget::QWidget;

    // Shows a local file; the encoding is for a page that declares none.
    virtual void showFile(const QString &path, const QString &defaultEncoding) = 0;
};

class BrowserModule
{
public:
    virtual ~BrowserModule() = default;
    virtual BrowserView *createView(QWidget *parent) = 0;

    // The module, loaded on the first call; none when it cannot be loaded,
    // and failure then says why.
    static BrowserModule *load(QString *failure);
};

#define BrowserModule_iid "org.tessarin.BrowserModule/1"
Q_DECLARE_INTERFACE(BrowserModule, BrowserModule_iid)
