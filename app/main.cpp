#include "app/MainFrm.h"
#include "platform/Fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The recorder always passes a first argument; without one there is nothing to do.
    if (argc < 2 || argv[1][0] == '\0')
        return 0;

    // The window scales itself from the screen's pixels per inch, so Qt must not scale too.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    platform::RegisterLayoutFonts();

    TfrmMain frmMain;
    frmMain.show();
    app.exec();
    return 0;
}
