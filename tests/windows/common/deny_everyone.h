// Security attributes whose access list has no entry at all: nobody but the object's owner, who
// may change the list again, can open an object created with them. What a hostile program does to
// keep a name of ours from us.
#pragma once

#include <windows.h>

namespace vorlix::test {

struct DenyEveryone {
  DenyEveryone() {
    ::InitializeAcl(&acl, sizeof acl, ACL_REVISION);
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE);
    attributes.lpSecurityDescriptor = &descriptor;
  }
  DenyEveryone(const DenyEveryone&) = delete;
  DenyEveryone& operator=(const DenyEveryone&) = delete;

  ACL acl;
  SECURITY_DESCRIPTOR descriptor;
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

}  // namespace vorlix::test
