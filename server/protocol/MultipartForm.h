#pragma once
#include <optional>
#include <string>
#include <string_view>

// The fields of a "multipart/form-data" body, read without copying more than the field asked for.
class MultipartForm {
public:
    // The Content-Type header's value and the body; a body of another type has no fields.
    MultipartForm(std::string_view contentType, std::string_view body);

    // The content of the first part whose Content-Disposition names the field, or none.
    std::optional<std::string> field(std::string_view name) const;

private:
    std::string delimiter_;
    std::string_view body_;
};
