#pragma once

#include <QDateTime>

#include <memory>
#include <vector>

namespace corvane {

struct ContainerModel;

// Where a catalogue handed to the store came from.
enum class CatalogueOrigin { Nothing, Downloaded, LocalFile, Saved, Shipped };

// One hand-over of a catalogue load.
struct CatalogueLoad
{
    std::vector<std::unique_ptr<ContainerModel>> entries;
    CatalogueOrigin origin = CatalogueOrigin::Nothing;
    QDateTime savedAt; // Saved: when that copy was downloaded
    // Downloaded: the document stopped reading at an invalid entry.
    bool partial = false;
    // A saved copy handed over while the download goes on; another load follows.
    bool early = false;
    // The download gave no catalogue: the saved copy handed over early stands
    // (`entries` is empty then).
    bool keepsEarly = false;
};

} // namespace corvane
