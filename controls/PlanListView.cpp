#include "controls/PlanListView.h"

#include <QLineEdit>
#include <QMouseEvent>

TPlanListView::TPlanListView(QWidget *parent) : QListWidget(parent)
{
    // Renaming starts the usual way: a click on the entry that is already selected.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void TPlanListView::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    if (onMouseDown)
        onMouseDown(event->position().toPoint());
}

void TPlanListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (onMouseUp)
        onMouseUp(event->position().toPoint());
}

bool TPlanListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only the real start of a rename is asked about: a click on the selected entry merely
    // schedules one (the list waits to tell it from a double click), and other calls only
    // test for an editor.
    const bool starting = trigger != QAbstractItemView::NoEditTriggers &&
                          trigger != QAbstractItemView::SelectedClicked && index.isValid() &&
                          state() != QAbstractItemView::EditingState &&
                          (itemFromIndex(index)->flags() & Qt::ItemIsEditable);
    if (starting && onEditing && !onEditing(itemFromIndex(index)))
        return false;
    return QListWidget::edit(index, trigger, event);
}

void TPlanListView::commitData(QWidget *editor)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    QListWidgetItem *item = currentItem();
    if (!line || !item || !onEdited) {
        QListWidget::commitData(editor);
        return;
    }
    QString name = line->text();
    onEdited(item, name);
    item->setText(name);
}
