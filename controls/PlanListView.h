#pragma once

#include <QListWidget>

#include <functional>

// The plan list: a one-column list whose window hooks see every press and release (after
// the list has handled them), may refuse the start of in-place renaming, and may change
// the name typed before it becomes the entry's caption.
class TPlanListView : public QListWidget
{
    Q_OBJECT
public:
    explicit TPlanListView(QWidget *parent = nullptr);

    std::function<void(const QPoint &)> onMouseDown;
    std::function<void(const QPoint &)> onMouseUp;
    std::function<bool(QListWidgetItem *)> onEditing;            // false refuses
    std::function<void(QListWidgetItem *, QString &)> onEdited; // may change the name

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
};
