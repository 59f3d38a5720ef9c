#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The naming-rule help: a small modal window that explains the tags of an automatic file
// name. It shows texts only; the opener creates it for one showing and destroys it after.
class TfrmFormatDes : public QDialog
{
    Q_OBJECT
public:
    // Builds the layout, loads the texts and centres the window over the owner's window.
    explicit TfrmFormatDes(QWidget *owner);

    void FormCreate();
    void FormShow();
    void btnOKClick();

    QLabel *lblDes1 = nullptr;
    QLabel *lblDes2 = nullptr;
    QLabel *lblDes3 = nullptr;
    QLabel *lblDes4 = nullptr;
    QLabel *lblDes5 = nullptr;
    QLabel *lblDes6 = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
