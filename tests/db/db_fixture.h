#pragma once

#include "db/connections.h"
#include "db/editions.h"
#include "db/installation.h"
#include "db/schema.h"
#include "template_installation.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A fresh embedded installation in a temporary folder, with its own connection names.
class EmbeddedInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QString error;
        // A copy of the template installation; opening it finds everything in place.
        ASSERT_TRUE(vartash::testing::copyTemplateInstallation(dir.path(), &error)) << error.toStdString();
        installation = vartash::db::Installation::openOrCreate(dir.path(), &error);
        ASSERT_TRUE(installation) << error.toStdString();
        static int counter = 0;
        connections = std::make_unique<vartash::db::Connections>(installation->edition(), installation->settings(),
                                                                 installation->serverNameText(),
                                                                 QStringLiteral("test%1").arg(++counter));
        perYear = connections->perYear();
        ASSERT_TRUE(perYear.isOpen()) << connections->lastError().toStdString();
    }

    void TearDown() override {
        perYear = QSqlDatabase();
        connections.reset();
        installation.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<vartash::db::Installation> installation;
    std::unique_ptr<vartash::db::Connections> connections;
    QSqlDatabase perYear;
};
