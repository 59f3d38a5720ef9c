// The plan list: one heap-held plan record per entry, the switch of the editor between
// plans, adding, deleting, clearing and renaming.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/PlanListView.h"
#include "controls/RdImageButton.h"
#include "plans/PlanConfig.h"
#include "platform/ProfileDocument.h"
#include "resources/LangMessages.h"
#include "resources/PlanListDraw.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QSignalBlocker>

// Keeps the plan list and the settings editor in step. Each list entry holds a pointer to a
// TPlanParam made with new, which lasts until ClearlvPlan or the delete button frees it and wipes
// the stored pointer. When the selection moves, the editor is read back into the plan that loses
// it and the plan that gains it is shown, and m_SelectItem remembers the plan being edited. Code
// that removes entries blocks selection signals so that no freed plan is read. An entry's check
// state marks it for deletion; a click in the mark band toggles that state and vetoes the rename
// the same click could start.
void TfrmMain::ConnectPlanList()
{
    connect(lvPlan->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // The entry that loses the selection is read back before the new one shows.
                for (const QModelIndex &index : deselected.indexes())
                    lvPlanSelectItem(lvPlan->item(index.row()), false);
                for (const QModelIndex &index : selected.indexes())
                    lvPlanSelectItem(lvPlan->item(index.row()), true);
            });
    // The view reports presses, releases and renames through these callbacks rather than signals;
    // onEditing passes back lvPlanEditing's answer.
    lvPlan->onMouseDown = [this](const QPoint &p) { lvPlanMouseDown(p.x(), p.y()); };
    lvPlan->onMouseUp = [this](const QPoint &p) { lvPlanMouseUp(p.x(), p.y()); };
    lvPlan->onEditing = [this](QListWidgetItem *item) { return lvPlanEditing(item); };
    lvPlan->onEdited = [this](QListWidgetItem *item, QString &name) { lvPlanEdited(item, name); };
    connect(btnAddPlan, &TRdImageButton::clicked, this, &TfrmMain::btnAddPlanClick);
    connect(btnDeletePlan, &TRdImageButton::clicked, this, &TfrmMain::btnDeletePlanClick);
    connect(btnClearPlan, &TRdImageButton::clicked, this, &TfrmMain::btnClearPlanClick);
    connect(btnOK, &TRdImageButton::clicked, this, &TfrmMain::btnOKClick);
    connect(btnApply, &TRdImageButton::clicked, this, &TfrmMain::btnApplyClick);
    connect(btnCancel, &TRdImageButton::clicked, this, &TfrmMain::btnCancelClick);
    // The close button acts as Cancel.
    connect(btnClose, &TRdImageButton::clicked, this, &TfrmMain::btnCancelClick);
}

PPlanParam TfrmMain::PlanOf(const QListWidgetItem *item)
{
    // The pointer is kept as a quintptr under UserRole; a null item, or one whose data was wiped,
    // gives a null plan.
    return item ? reinterpret_cast<PPlanParam>(item->data(Qt::UserRole).value<quintptr>())
                : nullptr;
}

bool TfrmMain::IsMarked(const QListWidgetItem *item)
{
    // Only a full Qt::Checked counts; a missing check state reads as 0, which means unmarked.
    return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TfrmMain::SetMarked(QListWidgetItem *item, bool marked)
{
    item->setData(Qt::CheckStateRole, marked ? Qt::Checked : Qt::Unchecked);
}

QListWidgetItem *TfrmMain::AppendPlan(const QString &name, PPlanParam plan)
{
    auto *item = new QListWidgetItem(name);
    // ItemIsUserCheckable is left out, so Qt never toggles the mark itself; lvPlanMouseDown does
    // that.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(plan)));
    // New entries start marked.
    SetMarked(item, true);
    lvPlan->addItem(item);
    return item;
}

void TfrmMain::SelectPlan(QListWidgetItem *item)
{
    // When the selection changes, selectionChanged fires and lvPlanSelectItem reads the previous
    // plan back and shows this one.
    lvPlan->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
}

void TfrmMain::ShowEnableText(const QListWidgetItem *item)
{
    const QString pattern = GetLangString(g_strLangFile, QStringLiteral("Main"),
                                          QStringLiteral("lblAudo"), QStringLiteral("???"));
    SetLabelText(lblAudo, FormatLangTemplate(pattern, QStringLiteral("%s"), item->text()));
}

bool TfrmMain::SaveCurrentPlanParam(bool bUse, PPlanParam pParam)
{
    if (!pParam)
        return false;
    TAutoStartParam read;
    const bool ok = GetUiSettings(&read);
    read.bIsAuto = bUse ? kTrue : kFalse;
    // A failed read leaves the plan as it was; the enable flag is stored only together with a good
    // read.
    if (ok)
        pParam->AutoStartParam = read;
    return ok;
}

void TfrmMain::DisplayDefaultParam()
{
    TAutoStartParam defaults;
    GetDefaultParam(&defaults);
    SettingsToUI(&defaults);
}

void TfrmMain::GetUserPlan()
{
    // Old records are freed first, so a reload starts from an empty list.
    ClearlvPlan();
    // One reading of the file serves the whole load, however large the file is.
    const platform::ProfileDocument doc = platform::ProfileDocument::load(GetAutoConfigFile());
    // ParseIniInteger is given 1 as its fallback; any nonzero result counts as enabled.
    m_bIsEnableAuto = plans::ParseIniInteger(
                          doc.value(QLatin1String(plans::kMainSection), QStringLiteral("EnableAuto"),
                                    QString()),
                          1) != 0;
    // Sections are tried by number up to kMaxPlans. Those with no keys or a blank name are
    // skipped, so list positions need not match section numbers.
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        const QString section = plans::PlanSectionName(i);
        if (!doc.sectionHasKeys(section))
            continue;
        QString name = TrimControl(doc.value(section, QStringLiteral("Name"), QString()));
        if (name.isEmpty())
            continue;
        auto *plan = new TPlanParam;
        plans::ReadPlan(doc, section, plan->AutoStartParam);
        // Keeping the section name lets the plan be written back to the section it came from.
        plan->strSectionName = section;
        // A name already in the list, ignoring ASCII case, is replaced: a plan called work read
        // after Work gets GetDefaultPlanName instead.
        for (int j = 0; j < lvPlan->count(); ++j) {
            if (plans::SameNameIgnoringAsciiCase(lvPlan->item(j)->text(), name)) {
                name = GetDefaultPlanName();
                break;
            }
        }
        AppendPlan(name, plan);
    }
    // If no plan was read, a default plan is added and selected, so the editor starts on a plan.
    if (lvPlan->count() > 0)
        SelectPlan(lvPlan->item(0));
    else
        btnAddPlanClick();
}

void TfrmMain::ClearlvPlan()
{
    // No selection event may reach a plan while the records go.
    const QSignalBlocker blocker(lvPlan->selectionModel());
    // Each pointer is wiped after its record is deleted, so PlanOf can't return a freed plan
    // before clear() removes the entries.
    for (int i = 0; i < lvPlan->count(); ++i) {
        QListWidgetItem *item = lvPlan->item(i);
        delete PlanOf(item);
        item->setData(Qt::UserRole, QVariant());
    }
    lvPlan->clear();
    // The remembered entry was among those just removed.
    m_SelectItem = nullptr;
}

void TfrmMain::btnAddPlanClick()
{
    // The list holds at most kMaxPlans entries.
    if (lvPlan->count() >= plans::kMaxPlans)
        return;
    const QString name = GetDefaultPlanName();
    auto *plan = new TPlanParam;
    plan->strSectionName = GetAvailableSectionName();
    GetDefaultParam(&plan->AutoStartParam);
    // Selecting the new entry reads the editor back into the plan left behind and then shows the
    // defaults just set.
    SelectPlan(AppendPlan(name, plan));
    btnDeletePlan->setButtonEnabled(true);
    btnApply->setButtonEnabled(true);
    btnClearPlan->setButtonEnabled(true);
}

void TfrmMain::btnDeletePlanClick()
{
    if (!AskLangQuestion(this, QStringLiteral("strDeletePlan")))
        return;
    {
        // The editor is never read into a plan that goes; the list may move its selection
        // while entries are removed, which is put right below.
        const QSignalBlocker blocker(lvPlan->selectionModel());
        // Walks backwards so that takeItem at index i leaves the indexes still to be visited
        // unchanged.
        for (int i = lvPlan->count() - 1; i >= 0; --i) {
            QListWidgetItem *item = lvPlan->item(i);
            if (!IsMarked(item))
                continue;
            delete PlanOf(item);
            item->setData(Qt::UserRole, QVariant());
            // Forgetting the pointer keeps the code below from reselecting a deleted entry.
            if (item == m_SelectItem)
                m_SelectItem = nullptr;
            delete lvPlan->takeItem(i);
        }
        lvPlan->selectionModel()->clearSelection();
        // With signals still blocked, the surviving edited entry is reselected, or nothing is,
        // without any plan being read or shown.
        if (m_SelectItem)
            lvPlan->setCurrentItem(m_SelectItem, QItemSelectionModel::ClearAndSelect);
        else
            lvPlan->setCurrentItem(nullptr, QItemSelectionModel::Clear);
    }
    // Every marked entry is gone, so nothing is left to delete.
    btnDeletePlan->setButtonEnabled(false);
    if (lvPlan->count() > 0) {
        // The first remaining entry is selected, now with signals back on.
        SelectPlan(lvPlan->item(0));
    } else {
        // With no plans left, the editor shows the defaults.
        DisplayDefaultParam();
        btnApply->setButtonEnabled(false);
        btnClearPlan->setButtonEnabled(false);
    }
}

void TfrmMain::btnClearPlanClick()
{
    if (!AskLangQuestion(this, QStringLiteral("strClearPlan")))
        return;
    ClearlvPlan();
    DisplayDefaultParam();
    btnDeletePlan->setButtonEnabled(false);
    btnApply->setButtonEnabled(false);
    btnClearPlan->setButtonEnabled(false);
}

void TfrmMain::lvPlanSelectItem(QListWidgetItem *Item, bool Selected)
{
    // Nothing is saved or shown once m_ExitProcess is set.
    if (m_ExitProcess || !Item)
        return;
    if (!Selected) {
        // A failed check has shown its warning; the plan keeps its values and the
        // selection moves on all the same.
        if (const PPlanParam plan = PlanOf(Item))
            SaveCurrentPlanParam(chkAudo->isChecked(), plan);
        return;
    }
    // The plan is shown before m_SelectItem is set, so m_SelectItem names an entry only once its
    // values are in the editor.
    ShowEnableText(Item);
    if (const PPlanParam plan = PlanOf(Item))
        SettingsToUI(&plan->AutoStartParam);
    m_SelectItem = Item;
}

void TfrmMain::lvPlanMouseDown(int X, int Y)
{
    // Each press takes the current selection as the edited plan before the hit test.
    const QList<QListWidgetItem *> selected = lvPlan->selectedItems();
    if (!selected.isEmpty()) {
        btnApply->setButtonEnabled(true);
        ShowEnableText(selected.front());
        m_SelectItem = selected.front();
    }
    QListWidgetItem *hit = lvPlan->itemAt(X, Y);
    if (!hit) {
        m_bAllowEdit = true;
        return;
    }
    // A press inside an entry's mark band flips its mark and vetoes the rename this same click
    // could start.
    if (PlanMarkBandContains(lvPlan->visualItemRect(hit), QPoint(X, Y))) {
        SetMarked(hit, !IsMarked(hit));
        lvPlan->setFocus();
        m_bAllowEdit = false;
    } else {
        // The veto belongs to the click that set it only.
        m_bAllowEdit = true;
    }
}

void TfrmMain::lvPlanMouseUp(int X, int Y)
{
    // A release over empty space reselects the remembered plan, so a click beside the entries
    // leaves it selected.
    if (!lvPlan->itemAt(X, Y) && m_SelectItem) {
        SelectPlan(m_SelectItem);
        btnApply->setButtonEnabled(true);
        ShowEnableText(m_SelectItem);
    }
    bool anyMarked = false;
    // Stops at the first marked entry; Delete stays enabled while any entry is marked.
    for (int i = 0; i < lvPlan->count() && !anyMarked; ++i)
        anyMarked = IsMarked(lvPlan->item(i));
    btnDeletePlan->setButtonEnabled(anyMarked);
}

bool TfrmMain::lvPlanEditing(QListWidgetItem *)
{
    // The veto is used up here: the flag is reset so the next rename attempt may go ahead.
    if (!m_bAllowEdit) {
        m_bAllowEdit = true;
        return false;
    }
    return true;
}

// S is both the typed name and the result; setting it back to the entry's text keeps the old name.
void TfrmMain::lvPlanEdited(QListWidgetItem *Item, QString &S)
{
    // A blank name would make the plan vanish the next time the file is read.
    if (TrimControl(S).isEmpty()) {
        S = Item->text();
        return;
    }
    // Any other entry with the same name, ignoring ASCII case, refuses the rename: renaming a plan
    // to plan 1 while Plan 1 exists shows the warning and keeps the old name.
    for (int i = 0; i < lvPlan->count(); ++i) {
        QListWidgetItem *other = lvPlan->item(i);
        if (other == Item || !plans::SameNameIgnoringAsciiCase(other->text(), S))
            continue;
        const QString pattern =
            GetLangString(g_strLangFile, QStringLiteral("msgMain"),
                          QStringLiteral("strErrorExistsPlanName"), QStringLiteral("???"));
        ShowWarningText(this, FormatLangTemplate(pattern, QStringLiteral("%s"), S));
        S = Item->text();
        return;
    }
}
