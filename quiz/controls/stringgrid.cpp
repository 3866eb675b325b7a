#include "quiz/controls/stringgrid.h"

#include "platform/displaytext.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <utility>

TStringGrid::TStringGrid(int columns, int rows, QWidget *parent)
    : QTableWidget(rows, columns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(true);
    setCursor(Qt::PointingHandCursor);
    setItemDelegate(new GridCellDelegate(this));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            setItem(r, c, new QTableWidgetItem);
    setCurrentCell(0, 0);
}

QString TStringGrid::Cells(int column, int row) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TStringGrid::setCells(int column, int row, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(displaytext::cut(text));
}

void TStringGrid::setDefaultSizes(int columnWidth, int rowHeight)
{
    // Qt draws the grid line inside a section; the cells keep their own size beside it.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(columnWidth + 1);
    verticalHeader()->setDefaultSectionSize(rowHeight + 1);
}

QString TStringGrid::editText(int row, int column)
{
    QString value = Cells(column, row);
    if (onGetEditText)
        onGetEditText(column, row, value);
    return value;
}

void TStringGrid::select(int row, int column)
{
    setCurrentCell(row, column);
    static_cast<GridCellDelegate *>(itemDelegate())->pendingText = editText(row, column);
    openEditor();
}

void TStringGrid::openEditor()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    auto *delegate = static_cast<GridCellDelegate *>(itemDelegate());
    if (delegate->pendingText.isNull())
        delegate->pendingText = Cells(current.column(), current.row());
    if (QWidget *editor = indexWidget(current)) {
        // Already standing over the cell: it takes the new text and the focus.
        delegate->setEditorData(editor, current);
        editor->setFocus(Qt::OtherFocusReason);
    } else {
        edit(current);
        // Our filter goes in front of the delegate's, so the keys that move the current cell are ours.
        if (QWidget *created = indexWidget(current))
            created->installEventFilter(this);
    }
    delegate->pendingText = QString();
}

void TStringGrid::mousePressEvent(QMouseEvent *event)
{
    // The click that brought the focus here is a new choice even on the current cell.
    const bool newChoice = std::exchange(m_focusArrivedByClick, false);
    // Only a left click on a cell chooses it; the blank area and the right button choose nothing.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (!clicked.isValid()) {
        event->accept();
        return;
    }
    // A click on the current cell while the grid already had the focus is a click into the
    // editor, not a new choice.
    if (clicked == currentIndex() && !newChoice) {
        openEditor();
        event->accept();
        return;
    }
    select(clicked.row(), clicked.column());
    event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

// Moving with the button held drags nothing along: the cell pressed stays the one chosen.
void TStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

// The press made the choice; letting go, over whichever cell, chooses nothing.
void TStringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

QModelIndex TStringGrid::moveTarget(const QKeyEvent *event, bool caretAtStart, bool caretAtEnd) const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return {};
    int row = current.row();
    int column = current.column();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int page = qMax(1, viewport()->height() / qMax(1, rowHeight(0)));
    switch (event->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Left:
        if (!ctrl && !caretAtStart)
            return {};
        column -= 1;
        break;
    case Qt::Key_Right:
        if (!ctrl && !caretAtEnd)
            return {};
        column += 1;
        break;
    case Qt::Key_Home:
        if (!ctrl)
            return {};
        row = 0;
        column = 0;
        break;
    case Qt::Key_End:
        if (!ctrl)
            return {};
        row = rowCount() - 1;
        column = columnCount() - 1;
        break;
    default: return {};
    }
    row = qBound(0, row, rowCount() - 1);
    column = qBound(0, column, columnCount() - 1);
    const QModelIndex target = model()->index(row, column);
    return target == current ? QModelIndex() : target;
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex target = moveTarget(event, true, true);
    if (target.isValid()) {
        select(target.row(), target.column());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Any other key brings the editor back over the current cell; no key chooses a cell by its text.
    openEditor();
    event->accept();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableWidget::focusInEvent(event);
    // A click gives the focus before the press itself arrives; remember that it came from outside.
    m_focusArrivedByClick = event->reason() == Qt::MouseFocusReason;
    // The focus arriving (by keyboard or from the program) shows the editor but judges nothing.
    if (event->reason() == Qt::MouseFocusReason)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        editor->setFocus(event->reason());
    else
        openEditor();
}

bool TStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(watched);
    if (editor && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason && !hasFocus())
        m_focusArrivedByClick = true;
    if (editor && event->type() == QEvent::MouseButtonPress
        && std::exchange(m_focusArrivedByClick, false)) {
        // The editor was left standing over the current cell and the pupil clicked it from outside.
        const QModelIndex current = currentIndex();
        editor->setText(editText(current.row(), current.column()));
        editor->selectAll();
        return true;
    }
    if (editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool atStart = editor->cursorPosition() == 0 && !editor->hasSelectedText();
        const bool atEnd = editor->cursorPosition() == editor->text().size() && !editor->hasSelectedText();
        const bool whole = editor->hasSelectedText() && editor->selectedText() == editor->text();
        const QModelIndex target = moveTarget(key, atStart || whole, atEnd || whole);
        if (target.isValid()) {
            select(target.row(), target.column());
            return true;
        }
        // Keys that would move the current cell past the grid's edge, or to the next cell
        // without the pupil choosing it (Tab), do nothing.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return true;
        default: return false;
        }
    }
    return QTableWidget::eventFilter(watched, event);
}

GridCellDelegate::GridCellDelegate(TStringGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool current = index == m_grid->currentIndex();
    const bool highlighted = current && !m_grid->hasFocus();
    const QPalette &palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, highlighted ? palette.highlight() : palette.base());
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(highlighted ? palette.highlightedText().color() : palette.text().color());
    const QRect textRect = option.rect.adjusted(2, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(m_grid->font());
    const QPersistentModelIndex cell(index);
    // Every change is written into the cell at once.
    QObject::connect(editor, &QLineEdit::textEdited, editor, [this, cell](const QString &text) {
        if (cell.isValid())
            m_grid->model()->setData(cell, text);
    });
    return editor;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    const bool opening = !pendingText.isNull();
    const QString text = opening ? pendingText : index.data(Qt::DisplayRole).toString();
    // The cell changing because the pupil typed into this editor must not reset the editor.
    if (!opening && line->text() == text)
        return;
    line->setText(text);
    line->selectAll();
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (index.data(Qt::DisplayRole).toString() != text)
        model->setData(index, text);
}

bool GridCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Neither the focus leaving nor Enter or Esc closes the editor: it stands over the current
    // cell for as long as the grid is there.
    if (event->type() == QEvent::FocusOut)
        return false;
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: return false;
        default: break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void GridCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}
