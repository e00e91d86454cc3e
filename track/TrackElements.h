#pragma once
// Registers the element classes of the track network with the element factory:
//   "Gleissystem", "Kollektor", "Dreibein", "Vektor"  wherever they stand;
//   "Gleis", "Gleisverbindung"                       directly below "Gleissystem";
//   "Charakteristik", "Anfangsfuehrungsverdrehung",
//   "Kontakt", "Meldung"                             directly below "Gleis".
// Elsewhere these names stay pass-through elements.
namespace tavrik {
void RegisterTrackElements();
}
