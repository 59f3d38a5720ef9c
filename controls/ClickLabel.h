#pragma once

#include <QLabel>

// A label or glyph picture that takes clicks. Disabled, it takes none (Qt sends a
// disabled widget no mouse input) and is drawn in the disabled style.
class TClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TClickLabel(QWidget *parent = nullptr);

signals:
    // A left-button press and release inside the label.
    void clicked();
    // Any mouse button pressed on the label.
    void mouseDown(QMouseEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
