/*
 * Builds the two French tables on their first call as function-local statics and returns
 * references to them, so every caller shares one copy for the rest of the run. The curve names are
 * kept as written; each header label gets its tab appended once, inside the lambda that
 * initialises the table.
 */
#include "base/text_tables.h"

namespace talvex {

const MeasureNameTable& french_measure_names() {
    // Slots 12 and 13 hold empty strings. Removing or moving an entry would shift every later name
    // to another index of the 24-slot array.
    static const MeasureNameTable names = {
        "<Aucune>",         "Radon 1 (Cps/h)",  "Radon 1 (Bq/m³)",       "Radon 2 (Cps/h)",
        "Radon 2 (Bq/m³)",  "Radon 3 (Cps/h)",  "Radon 3 (Bq/m³)",       "Température (°C)",
        "Pression (mbar)",  "Humidité (%)",     "Pluviométrie (mm H²0)", "Tension pile (V)",
        "",                 "",                 "Chocs",                 "Bat.",
        "Pompe",            "Chauf.",           "Alm1",                  "Alm2",
        "Cnx.",             "Radon 1 (Bq/l)",   "Radon 2 (Bq/l)",        "Radon 3 (Bq/l)",
    };
    return names;
}

const HeaderLabelTable& french_header_labels() {
    // The lambda runs once, when `labels` is first initialised, which C++ makes thread-safe. A
    // slot left without an initializer would be an empty string and end up as a lone tab.
    static const HeaderLabelTable labels = [] {
        HeaderLabelTable t = {
            "Version de programme du PIC",
            "Numéro de sonde",
            "Coefficient Radon Compteur 1",
            "Bruit de Fond Radon Compteur 1",
            "Temps de Détermination du Bruit de Fond",
            "Coefficient Radon Compteur 2",
            "Bruit de Fond Radon Compteur 2",
            "Coefficient Radon Compteur 3",
            "Bruit de Fond Radon Compteur 3",
            "Ajustement Pression",
            "Type de communication",
            "Heure de mise en marche du GSM",
            "Heure d'arrêt du GSM",
            "Coefficient Bunsen Degré 0",
            "Jours de fonctionnement du GSM",
            "Coefficient 1 Lié aux Membranes",
            "Coefficient Batterie",
            "Coefficient de pluviométrie",
            "Coefficient Pression A Degré 0",
            "Coefficient Pression A Degré 1",
            "Coefficient Pression A Degré 2",
            "Coefficient Pression A Degré 3",
            "Coefficient Pression B Degré 0",
            "Coefficient Pression B Degré 1",
            "Coefficient Pression B Degré 2",
            "Coefficient Pression B Degré 3",
            "Coefficient Pression C Degré 0",
            "Coefficient Pression C Degré 1",
            "Coefficient Pression C Degré 2",
            "Coefficient Pression C Degré 3",
            "Coefficient Température",
            "Coefficient Humidité A  RH=f(CRH)",
            "Coefficient Humidité B  RH=f(CRH)",
            "Coefficient Humidité A  FT=f(RH)",
            "Coefficient Humidité B  FT=f(RH)",
            "Coefficient Humidité C  FT=f(RH)",
            "Coefficient Humidité A  K=f(AH)",
            "Coefficient Humidité B  K=f(AH)",
            "Date de Dernière Maintenance",
            "Intervalle de Temps Entre Deux Maintenances (Années)",
            "Seuil Alarme 1 Radon",
            "Seuil Alarme 2 Radon",
            "Température de Mise en Route Chauffage",
            "Commentaires",
            "Nombre de Mesures",
            "Période de Mesure (Minutes)",
            "Tension Alimentation Minimale",
            "Tension de Référence Mesure Tension Alimentation",
            "Date de Départ",
            "Heure de Départ",
            "Type de Sonde",
        };
        // The tab is appended here rather than in each literal, so callers receive, for example,
        // "Numéro de sonde\t".
        for (auto& label : t)
            label += '\t';
        return t;
    }();
    return labels;
}

} // namespace talvex
