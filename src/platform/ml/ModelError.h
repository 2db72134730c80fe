#pragma once

#include <QString>

#include <exception>
#include <string>

namespace tovella::ml {

// A failure of the model runtime: a folder it cannot load, an array it cannot
// make, a prediction that failed. what() is the description, in UTF-8.
class ModelError : public std::exception
{
public:
    enum class Code {
        noRuntime, // no registered backend takes the model folder
        invalidModel, // the folder is missing or not a compiled model
        loadFailed, // a backend refused the model
        predictionFailed, // the model could not compute its outputs
        invalidArray, // a shape, stride or data type the runtime cannot use
        allocationFailed, // memory for an array could not be had
    };

    ModelError(Code code, QString description);

    Code code() const { return m_code; }
    QString localizedDescription() const { return m_description; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    Code m_code;
    QString m_description;
    std::string m_utf8;
};

} // namespace tovella::ml
