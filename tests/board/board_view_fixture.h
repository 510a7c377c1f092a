/*
 * Gives tests a board model together with a harness that loads its QML view. A test calls show to
 * put the model on screen, then compares where pieces are drawn with where their squares lie.
 */
#pragma once

#include "board/board_interaction.h"
#include "board/board_model.h"
#include "board_test_support.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/view_harness.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tolvera::test {

inline int idx(std::string_view name)
{
    return sq(name).index();
}

// A BoardView over a fresh two-sided board in an offscreen window, in Uzbek.
class BoardViewTest : public ::testing::Test {
protected:
    // Has to come before SetUp opens the settings.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        Settings store;
        setCurrentAppLanguage(store, AppLanguage::uz);
    }

    QQuickItem* show(QVariantMap extra = {})
    {
        extra.insert(QStringLiteral("model"), QVariant::fromValue(&model));
        return harness.loadType(QStringLiteral("Tolvera.Board"), QStringLiteral("BoardView"), extra);
    }

    // The pieces layer's item of a placed piece, by identity.
    QQuickItem* pieceItem(int id) { return harness.findItem(QStringLiteral("piece-%1").arg(id)); }
    QPointF pieceTopLeft(QQuickItem* view, int id)
    {
        QQuickItem* item = pieceItem(id);
        // No square starts at (-1, -1), so a missing item fails the comparison instead of
        // crashing.
        return item ? item->mapToItem(view->property("boardItem").value<QQuickItem*>(), QPointF(0, 0)) : QPointF(-1, -1);
    }
    QRectF squareRect(QQuickItem* view, std::string_view square)
    {
        const double cell = view->property("cell").toDouble();
        return BoardInteraction::squareRect(idx(square), cell, model.property("orientation").toInt());
    }

    // The view holds this model's address, so it is declared before the harness and destroyed
    // after it.
    BoardModel model{Game(), true, true};
    ViewHarness harness;
};

} // namespace tolvera::test
