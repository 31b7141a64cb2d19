#pragma once

#include "db/editions.h"
#include "db/schema.h"
#include "template_installation.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

// A fresh embedded installation in a temporary folder, with its own connection names.
class EmbeddedInstallation : public ::testing::Test, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        QString error;
        // A copy of the template installation; opening it finds everything in place.
        ASSERT_TRUE(open(QStringLiteral("test"), &error)) << error.toStdString();
        perYear = connections->perYear();
        ASSERT_TRUE(perYear.isOpen()) << connections->lastError().toStdString();
    }

    void TearDown() override {
        perYear = QSqlDatabase();
        close();
    }

    QSqlDatabase perYear;
};
