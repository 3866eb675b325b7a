// Errors the user sees in the error box: a message, and for input/output failures the system's code.
#pragma once

#include <QString>
#include <exception>

// Any failure that ends a handler and is shown in the error box.
class AppError : public std::exception
{
public:
    explicit AppError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An input/output failure with the code the run-time library reports.
class InOutError : public AppError
{
public:
    enum Code {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        SharingViolation = 32,
        DiskFull = 112,
    };

    explicit InOutError(int code);
    int code() const { return m_code; }

    static QString messageFor(int code);
    // Maps an errno value onto the codes above (anything unknown keeps a code of its own).
    static int codeForErrno(int err);
    static InOutError fromErrno(int err) { return InOutError(codeForErrno(err)); }

private:
    int m_code;
};
