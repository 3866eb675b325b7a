#include "quiz/listbox.h"

#include <QStyledItemDelegate>

namespace {

// Every row is itemHeight high; an entry's text is drawn on one line and cut where the row ends.
class RowDelegate : public QStyledItemDelegate
{
public:
    RowDelegate(int itemHeight, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(itemHeight)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

private:
    int m_height;
};

} // namespace

TListBox::TListBox(int itemHeight, QWidget *parent)
    : QListWidget(parent)
{
    setItemDelegate(new RowDelegate(itemHeight, this));
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
}
