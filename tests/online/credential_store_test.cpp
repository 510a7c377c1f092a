/*
 * Checks that credential stores give back what was set and read a missing key as nullopt. The
 * in-memory store answers at once, while the keychain store works asynchronously: load() is a
 * coroutine and a write reports its end through the settled signal. The keychain test therefore
 * runs the event loop between its steps.
 */
#include "online/credential_store.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace tolvera;

TEST(MemoryCredentialStoreTest, KeepsReplacesAndDeletesValues)
{
    MemoryCredentialStore store;
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), std::nullopt);

    store.set(QStringLiteral("O'zbekiston — ёлка"), CredentialStoring::signInTokenKey);
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), QStringLiteral("O'zbekiston — ёлка"));

    store.set(QStringLiteral("second"), CredentialStoring::signInTokenKey);
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), QStringLiteral("second"));

    store.set(std::nullopt, CredentialStoring::guestDeviceIdKey); // nothing there: harmless
    EXPECT_EQ(store.string(CredentialStoring::guestDeviceIdKey), std::nullopt);

    store.set(std::nullopt, CredentialStoring::signInTokenKey);
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), std::nullopt);

    // This second store exists before the write and must stay empty, so values belong to the
    // instance and are not shared.
    MemoryCredentialStore other;
    store.set(QStringLiteral("mine"), CredentialStoring::guestDeviceIdKey);
    EXPECT_EQ(other.string(CredentialStoring::guestDeviceIdKey), std::nullopt);
}

// This machine runs no Secret Service: the store must say so and read as empty, never fall back
// to a plain-text file.
TEST(KeychainCredentialStoreTest, FailsCleanlyWithoutSecretService)
{
    // A random suffix gives each run its own service name, so entries left by another run cannot
    // be read here.
    KeychainCredentialStore store(QStringLiteral("uz.zentavo.tolvera.test.") + QUuid::createUuid().toString());
    bool loaded = false;
    QCoro::connect(store.load(), &store, [&] { loaded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 60000));
    EXPECT_FALSE(store.failure().isEmpty());
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), std::nullopt);

    QSignalSpy settled(&store, &KeychainCredentialStore::settled);
    store.set(QStringLiteral("secret-token"), CredentialStoring::signInTokenKey);
    // The wait runs the event loop until the write has ended. Reading the key earlier would prove
    // nothing about how a failed write is treated.
    ASSERT_TRUE(settled.wait(60000));
    EXPECT_EQ(store.string(CredentialStoring::signInTokenKey), std::nullopt);
    EXPECT_FALSE(store.failure().isEmpty());

    // No plain-text copy anywhere in the test's private folders.
    const QString home = qEnvironmentVariable("HOME");
    QDirIterator files(home, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("secret-token")) << file.fileName().toStdString();
    }
}
