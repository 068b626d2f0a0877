#include "testmain.h"
#include <QObject>
class TestTemplates : public QObject { Q_OBJECT };
TESSARIN_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
