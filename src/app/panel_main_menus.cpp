// The main window's menu bar: its menus and entries, each named as the command it runs
// (the names the commands and the tests find them by), and their texts in the language in
// force. What each entry does is wired in panel_main.cpp.
#include "app/panel_main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace talvex {

// Makes an entry with empty text, so it stays blank until retranslate sets it. The object name
// given here is the only link between an entry and the code that later reaches it by name, so
// renaming an entry means changing it in both places.
QAction* TForm_Main::addAction(QMenu* menu, const char* name) {
    auto* a = menu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The name goes on both the submenu and the entry that opens it in its parent. A lookup by name
// among the actions then also finds the submenu's own entry, which is what hiding or enabling the
// whole submenu works on.
QMenu* TForm_Main::addMenu(QMenu* parent, const char* name) {
    QMenu* m = parent->addMenu(QString());
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
}

// Builds the entries with their names only and no text. retranslate reads the menu members set
// here and finds each entry by the names given here, so it must run after this and must use the
// same names.
void TForm_Main::buildMenus() {
    QMenuBar* bar = menuBar();
    menuFichier_ = bar->addMenu(QString());
    menuFichier_->setObjectName(QStringLiteral("Fichier"));
    addAction(menuFichier_, "RepertoireparDefaut");
    menuLangue_ = addMenu(menuFichier_, "Langue");
    QAction* anglais = addAction(menuLangue_, "Anglais");
    QAction* francais = addAction(menuLangue_, "Francais");
    anglais->setCheckable(true);
    francais->setCheckable(true);
    // These are the numbers the language code compares against: 2057 means English and 1036 means
    // French. LanguageClick saves "anglais" only for 2057, and SetLanguage sets both values again
    // after each switch.
    anglais->setData(2057);
    francais->setData(1036);
    menuFichier_->addSeparator();
    addAction(menuFichier_, "Ouvrir");
    addAction(menuFichier_, "Fermer");
    addAction(menuFichier_, "EnregistrerSous");
    addAction(menuFichier_, "Imprimer");
    addAction(menuFichier_, "RapportMesure");
    addAction(menuFichier_, "ExporterIntervalle");
    menuFichier_->addSeparator();
    addAction(menuFichier_, "Exporter");
    menuConvertir_ = addMenu(menuFichier_, "Convertir");
    addAction(menuConvertir_, "ValeursCalculees");
    addAction(menuConvertir_, "ValeursBrutes");
    // The "Convertir" submenu and its two named entries exist from the start but are not reachable
    // from the menu until its entry is shown again.
    menuConvertir_->menuAction()->setVisible(false);
    addAction(menuFichier_, "Fusion");
    addAction(menuFichier_, "Archive");
    menuFichier_->addSeparator();
    addAction(menuFichier_, "Quitter");

    menuSonde_ = bar->addMenu(QString());
    menuSonde_->setObjectName(QStringLiteral("Sonde"));
    addAction(menuSonde_, "Connexion");
    menuSonde_->addSeparator();
    menuLecture_ = addMenu(menuSonde_, "Lecture");
    addAction(menuLecture_, "Partielle");
    addAction(menuLecture_, "Complete");
    addAction(menuLecture_, "DepuisFichier");
    menuSonde_->addSeparator();
    addAction(menuSonde_, "Initialisation");
    addAction(menuSonde_, "Parametrage");
    addAction(menuSonde_, "ArretSonde");
    menuSonde_->addSeparator();
    addAction(menuSonde_, "Port");

    // "Affichage", "Activité Volumique", "Exposition" and "Identification" are plain bar entries
    // with no menu, so clicking one runs its command at once. This is why retranslate sets their
    // text with setText and not setTitle.
    menuAffichage_ = bar->addAction(QString());
    menuAffichage_->setObjectName(QStringLiteral("Affichage"));
    menuActivite_ = bar->addAction(QString());
    menuActivite_->setObjectName(QStringLiteral("ActiviteVolumique"));
    menuExposition_ = bar->addAction(QString());
    menuExposition_->setObjectName(QStringLiteral("Exposition"));
    menuParametre_ = bar->addMenu(QString());
    menuParametre_->setObjectName(QStringLiteral("MenuParametre"));
    menuParametre_->menuAction()->setObjectName(QStringLiteral("MenuParametre"));
    addAction(menuParametre_, "ParametresSonde");
    addAction(menuParametre_, "QualiteDonnees");
    // "Parametre" holds the menu's enabling rule, as the former bar entry did. A menu's own
    // state cannot: it follows the window's, which other windows disable while they work.
    auto* parametre = new QAction(this);
    // This action is not placed on any menu; it only carries an enabled state that other code can
    // switch by the name "Parametre".
    parametre->setObjectName(QStringLiteral("Parametre"));
    // QAction::changed also fires on text changes, such as the one retranslate makes. The slot
    // only copies the enabled state, so those extra calls leave the menu as it was.
    connect(parametre, &QAction::changed, this,
            [this, parametre] { menuParametre_->setEnabled(parametre->isEnabled()); });
    menuMaintenance_ = bar->addAction(QString());
    menuMaintenance_->setObjectName(QStringLiteral("Identification"));
    menuAide_ = bar->addMenu(QString());
    menuAide_->setObjectName(QStringLiteral("Aide"));
    addAction(menuAide_, "AProposde");
}

void TForm_Main::retranslate() {
    // The French text is the source string and the translation key, spaces included. With no
    // module installed, which is the built-in French, tr returns it unchanged. A module must hold
    // the exact padded string, or that title stays in French.
    menuFichier_->setTitle(tr(" Fichier "));
    action("RepertoireparDefaut")->setText(tr("Répertoire par Défaut"));
    menuLangue_->setTitle(tr("Langue"));
    action("Anglais")->setText(tr("Anglais"));
    action("Francais")->setText(tr("Francais"));
    action("Ouvrir")->setText(tr("Ouvrir"));
    action("Fermer")->setText(tr("Fermer"));
    action("EnregistrerSous")->setText(tr("Enregistrer Sous"));
    action("Imprimer")->setText(tr("Imprimer"));
    action("RapportMesure")->setText(tr("Rapport de mesure…"));
    action("ExporterIntervalle")->setText(tr("Exporter l'intervalle affiché…"));
    // The "Exporter" entry and the "Convertir" submenu show the same text.
    action("Exporter")->setText(tr("Conversion"));
    menuConvertir_->setTitle(tr("Conversion"));
    action("ValeursCalculees")->setText(tr("Valeurs Calculées"));
    action("ValeursBrutes")->setText(tr("Valeurs Brutes"));
    action("Fusion")->setText(tr("Fusion"));
    action("Archive")->setText(tr("Archive…"));
    action("Quitter")->setText(tr("Quitter"));
    menuSonde_->setTitle(tr(" Sonde "));
    action("Connexion")->setText(tr("Connexion"));
    menuLecture_->setTitle(tr("Lecture"));
    action("Partielle")->setText(tr("Partielle"));
    action("Complete")->setText(tr("Complète"));
    action("DepuisFichier")->setText(tr("Depuis un fichier…"));
    action("Initialisation")->setText(tr("Initialisation"));
    action("Parametrage")->setText(tr("Paramétrage"));
    action("ArretSonde")->setText(tr("Arrêt Sonde"));
    action("Port")->setText(tr("Communications"));
    menuAffichage_->setText(tr(" Affichage "));
    menuActivite_->setText(tr(" Activité Volumique "));
    menuExposition_->setText(tr("Exposition"));
    menuParametre_->setTitle(tr(" Paramètres "));
    // This text is set even though the "Parametre" action is never shown on a menu.
    action("Parametre")->setText(tr(" Paramètres "));
    action("ParametresSonde")->setText(tr("Paramètres de la sonde"));
    action("QualiteDonnees")->setText(tr("Qualité des données"));
    menuMaintenance_->setText(tr(" Maintenance "));
    menuAide_->setTitle(tr("      ?      "));
    action("AProposde")->setText(tr("A Propos de ..."));
}

} // namespace talvex
