// Yardsticks for the window's start-up: an empty QWidget (no argument or 0), or a window of
// N plain Qt widgets of the kinds the settings window is made of, placed by hand.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Plain window %1").arg(count));
    window.resize(876, 634);
    for (int i = 0; i < count; ++i) {
        QWidget *w = nullptr;
        const QString text = QStringLiteral("Item %1").arg(i);
        switch (i % 10) {
        case 0: case 1: case 2: w = new QLabel(text, &window); break;
        case 3: w = new QLineEdit(text, &window); break;
        case 4: w = new QCheckBox(text, &window); break;
        case 5: w = new QRadioButton(text, &window); break;
        case 6: w = new QPushButton(text, &window); break;
        case 7: w = new QTimeEdit(&window); break;
        case 8: w = new QDateEdit(&window); break;
        default: {
            auto *combo = new QComboBox(&window);
            combo->addItems({text, text + QStringLiteral("b")});
            w = combo;
        }
        }
        w->setGeometry(8 + (i % 6) * 144, 8 + (i / 6) * 24, 136, 20);
    }
    // One list, as the settings window has its plan list.
    if (count > 0) {
        auto *list = new QListWidget(&window);
        for (int i = 0; i < 20; ++i)
            list->addItem(QStringLiteral("Plan %1").arg(i + 1));
        list->setGeometry(8, 8 + (count / 6 + 1) * 24, 200, 100);
    }
    window.show();
    return app.exec();
}
