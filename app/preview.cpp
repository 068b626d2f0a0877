#include "app/preview.h"

#include "app/documentfiles.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "preview/browsermodule.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

Preview::Preview(Document &document, DocumentFiles &files, QPushButton *check2, QWidget *area,
                 QObject *parent)
    : QObject(parent)
    , document_(document)
    , files_(files)
    , check2_(check2)
    , area_(area)
{
    setObjectName(QStringLiteral("preview"));
}

bool Preview::isShown() const
{
    return !area_->isHidden();
}

void Preview::toggle()
{
    if (isShown())
        area_->hide();
    else if (files_.save())
        showFile(document_.Pathik());
    check2_->setChecked(isShown());
}

bool Preview::createView()
{
    QString failure;
    BrowserModule *module = BrowserModule::load(&failure);
    if (!module) {
        QMessageBox message(QMessageBox::Critical, QStringLiteral("Ошибка"),
                            QStringLiteral("Просмотр в броузере недоступен: ") + failure,
                            QMessageBox::Ok, area_->window());
        message.exec();
        return false;
    }
    view_ = module->createView(area_);
    auto *layout = new QVBoxLayout(area_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    return true;
}

bool Preview::showFile(const QString &path)
{
    if (!view_ && !createView())
        return false;
    // For a page that declares no character set.
    view_->showFile(path, DocumentCodec::charsetName(document_.format().encoding));
    area_->show();
    area_->raise();
    return true;
}
