// The answer grid: a table of plain texts with an in-place editor that follows the current cell.
// It asks its owner for the editor's text each time the pupil selects a cell, and that request
// is where the quiz judges the cell.
#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class TStringGrid : public QTableWidget
{
public:
    TStringGrid(int columns, int rows, QWidget *parent = nullptr);

    QString Cells(int column, int row) const;
    void setCells(int column, int row, const QString &text);

    // Sets the design sizes: the cells' width and height without the 1-pixel grid line.
    void setDefaultSizes(int columnWidth, int rowHeight);

    // Called with the column, row and the cell's text each time the pupil selects a cell; the
    // text it leaves in `value` is what the editor shows.
    std::function<void(int column, int row, QString &value)> onGetEditText;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridCellDelegate;

    // Makes (row, column) current and loads the editor over it, judging it on the way.
    void select(int row, int column);
    void openEditor();
    QString editText(int row, int column);
    // A key that moves the current cell: the cell it moves to, or an invalid index.
    QModelIndex moveTarget(const QKeyEvent *event, bool caretAtStart, bool caretAtEnd) const;

    bool m_focusArrivedByClick = false;
};

// Draws a cell's text 2 pixels in from its top left corner, clipped to the cell, and gives the
// editor the text the grid's owner chose; typing writes straight into the cell.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    explicit GridCellDelegate(TStringGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The text the next editor opens with (set by the grid right before it opens one).
    QString pendingText;

protected:
    // The editor stays over the current cell when the focus goes to another control.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TStringGrid *m_grid;
};
