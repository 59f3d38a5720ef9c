#pragma once

#include <QColor>
#include <QWidget>

// A thin rectangular frame drawn around a borderless edit.
class TShape : public QWidget
{
    Q_OBJECT
public:
    explicit TShape(QWidget *parent = nullptr);
    void setPenColor(const QColor &color);
    QColor penColor() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_pen{164, 166, 171};
};
