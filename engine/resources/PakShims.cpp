/*
 * Routes the free file functions through the published PakInterface, or straight to the disk
 * functions while none is published. gPublished is null before any constructor runs, so the first
 * PakInterface constructed takes the slot, and the static instance is made during static
 * initialisation. The functions look the pointer up anew on each call, so publishing or
 * withdrawing an instance takes effect at once.
 */
#include "engine/resources/PakDiskFile.h"
#include "engine/resources/PakInterface.h"
#include "platform/MappedFile.h"

namespace {

// The process-wide instance; this stands for the named shared block through which every module
// of the process finds the same file layer.
PakInterface* gPublished = nullptr;

// Made during static initialisation and kept to the end of the process.
PakInterface* const gProcessPakInterface = new PakInterface;

} // namespace

PakInterface::PakInterface()
{
    // First come stays: a second instance can exist without taking over the shims.
    if (gPublished == nullptr)
        gPublished = this;
}

PakInterface::~PakInterface()
{
    // Only the published instance clears the slot; destroying another one leaves the shims as they
    // are.
    if (gPublished == this)
        gPublished = nullptr;
}

PakInterface* GetPakInterface() { return gPublished; }

PakFileHandle* PakOpen(const char* name, const char* mode)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->Open(name, mode);
    return Engine::PakDisk::Open(name, mode);
}

int PakClose(PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->Close(file);
    return Engine::PakDisk::Close(file);
}

int PakSeek(PakFileHandle* file, long offset, int origin)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->Seek(file, offset, origin);
    return Engine::PakDisk::Seek(file, offset, origin);
}

long PakTell(PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->Tell(file);
    return Engine::PakDisk::Tell(file);
}

size_t PakRead(void* buffer, size_t elementSize, size_t count, PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->Read(buffer, elementSize, count, file);
    return Engine::PakDisk::Read(buffer, elementSize, count, file);
}

int PakGetChar(PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->GetChar(file);
    return Engine::PakDisk::GetChar(file);
}

int PakUngetChar(int c, PakFileHandle* file)
{
    if (PakInterface* pak = GetPakInterface())
        return pak->UngetChar(c, file);
    return Engine::PakDisk::UngetChar(c, file);
}
