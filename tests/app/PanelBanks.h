/*
 * For each listed node of one network, checks that the simulated panel's banks begin with the
 * bytes of the matching installation files: bank 0 the node's own image, 1 the cardholders, 3 the
 * transmitter blocks and 4 the card blocks. Only a prefix as long as the file is compared, so
 * bytes past a file's end go unchecked.
 */
#pragma once

#include "app/CWFDoc.h"
#include "tests/fixtures/PanelLine.h"

#include <QFile>

#include <gtest/gtest.h>

#include <initializer_list>

// Each panel's banks hold what the installation's files say.
inline void ExpectPanelBanksEqualTheFiles(const CWFDoc& doc, PanelLine& line, std::initializer_list<int> nodes,
                                          int net = 1)
{
    for (int node : nodes) {
        SCOPED_TRACE(testing::Message() << "network " << net << " node " << node);
        const auto file = [&](const QString& name) {
            QFile f(doc.BuildPath(CWFDoc::kVestrels, name));
            // A file that cannot be opened fails here and yields no bytes, so its bank check below
            // compares nothing.
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            return f.readAll();
        };
        line.WithNode(node, [&](PanelSimulator& panel) {
            const auto expectBank = [&](int bank, const QByteArray& bytes) {
                SCOPED_TRACE(bank);
                EXPECT_EQ(panel.Bank(bank).left(bytes.size()), bytes);
            };
            // For net 1, node 2 this reads Vestrel12.dat.
            expectBank(0, file(QStringLiteral("Vestrel%1%2.dat").arg(net).arg(node)));
            expectBank(1, file("Cardholders.dat"));
            expectBank(3, file("BlockTransmitters.dat"));
            expectBank(4, file("BlockCards.dat"));
        });
    }
}
