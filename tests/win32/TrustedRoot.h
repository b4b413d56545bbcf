#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

// wincrypt.h builds on windows.h.
#include <wincrypt.h>

// The certificate of a PEM file trusted as a root authority by the current user for as long as
// this lives, as an administrator installs a company's authority. Under Wine nobody is asked.
class TrustedRoot {
public:
    explicit TrustedRoot(const std::string& pemFile) {
        std::ifstream file(pemFile, std::ios::binary);
        const std::string pem((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        DWORD size = 0;
        if (pem.empty() ||
            !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                  nullptr, &size, nullptr, nullptr)) {
            return;
        }
        std::vector<BYTE> der(size);
        if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                  der.data(), &size, nullptr, nullptr)) {
            return;
        }
        store_ = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        // Committed at once: the change reaches the registry, which other handles read, only then.
        if (store_ &&
            CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                             CERT_STORE_ADD_REPLACE_EXISTING, &added_) &&
            !CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr)) {
            CertDeleteCertificateFromStore(added_);
            added_ = nullptr;
        }
    }
    ~TrustedRoot() {
        if (added_) {
            // Deleting frees the context too.
            CertDeleteCertificateFromStore(added_);
            CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
        }
        if (store_) {
            CertCloseStore(store_, 0);
        }
    }
    TrustedRoot(const TrustedRoot&) = delete;
    TrustedRoot& operator=(const TrustedRoot&) = delete;

    bool trusted() const { return added_ != nullptr; }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT added_ = nullptr;
};
