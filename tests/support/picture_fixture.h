// A main window with a plain picture loaded, and real mouse events on its picture control.
#pragma once

#include "support/mask_text.h"
#include "support/ui_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace rv::test {

class PictureTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form1->openPicture(plainPicture());
        ASSERT_TRUE(doc().loaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }

    QWidget* picture() const { return controls().ShowImage; }

    // A tool button of the page that shows, and a size list row.
    void useTool(int index, int sizeRow = 0)
    {
        controls().SizeList->setCurrentRow(sizeRow);
        QTest::mouseClick(controls().PageControl1->currentIndex() == 0 ? controls().SB[index] : controls().CB[index],
                          Qt::LeftButton);
    }

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        driver().press(at, button, keys);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        driver().release(at, button, keys);
    }
    // A move with the buttons held now (the picture keeps the pointer while one is).
    void drag(QPoint to, Qt::KeyboardModifiers keys = {}) { driver().move(to, keys); }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        press(at, button);
        release(at, button);
    }

    // The view as the compositor makes it from the document now.
    LayerBitmap composed()
    {
        LayerBitmap view;
        rv::RedrawView(doc(), view, ViewOptions{true, true, controls().PageControl1->currentIndex() == 0}, 0, 0, 320,
                       200);
        return view;
    }
    void setSpinArea(bool white)
    {
        doc().SpinAreaLayer->fill(white);
        form1->RedrawView(0, 0, 320, 200);
    }
};

}  // namespace rv::test
