<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>ConversionTitles</name>
    <message>
        <source>Date / Heure</source>
        <translation>Date / Time</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Tension Pile</source>
        <translation>Battery Voltage</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Radon 1</source>
        <translation>Radon 1</translation>
    </message>
    <message>
        <source>Radon 2</source>
        <translation>Radon 2</translation>
    </message>
    <message>
        <source>Radon 3</source>
        <translation>Radon 3</translation>
    </message>
    <message>
        <source>Pluviométrie</source>
        <translation>Rainfall</translation>
    </message>
    <message>
        <source>Etat</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Radon1 (Cps/h)</source>
        <translation>Radon1 (Cph)</translation>
    </message>
    <message>
        <source>Radon1 (Bq/m3)</source>
        <translation>Radon1 (Bq/m3)</translation>
    </message>
    <message>
        <source>Radon2 (Cps/h)</source>
        <translation>Radon2 (Cph)</translation>
    </message>
    <message>
        <source>Radon2 (Bq/m3)</source>
        <translation>Radon2 (Bq/m3)</translation>
    </message>
    <message>
        <source>Radon3 (Cps/h)</source>
        <translation>Radon3 (Cph)</translation>
    </message>
    <message>
        <source>Radon3 (Bq/m3)</source>
        <translation>Radon3 (Bq/m3)</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
    <message>
        <source>Pression (mBar)</source>
        <translation>Pressure (mBar)</translation>
    </message>
    <message>
        <source>Humidite (%HR)</source>
        <translation>Humidity (%RH)</translation>
    </message>
    <message>
        <source>Pluviométrie (mm H2O)</source>
        <translation>Rainfall (mm H2O)</translation>
    </message>
    <message>
        <source>Tension Pile (V)</source>
        <translation>Battery Voltage (V)</translation>
    </message>
    <message>
        <source>Chocs</source>
        <translation>Shocks</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Pompe</source>
        <translation>Pump</translation>
    </message>
    <message>
        <source>Chauffage</source>
        <translation>Heating</translation>
    </message>
    <message>
        <source>Alarme 1</source>
        <translation>Alarm 1</translation>
    </message>
    <message>
        <source>Alarme 2</source>
        <translation>Alarm 2</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
</context>
<context>
    <name>ExposureReport</name>
    <message>
        <source>Rapport de mesure du radon</source>
        <translation>Radon measurement report</translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Radon %1</source>
        <translation>Radon %1</translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Limite de détection (Sd)</source>
        <translation>Detection limit (Sd)</translation>
    </message>
    <message>
        <source>Moyenne pendant l&apos;occupation</source>
        <translation>Mean while occupied</translation>
    </message>
    <message>
        <source>Moyenne hors occupation</source>
        <translation>Mean while unoccupied</translation>
    </message>
    <message>
        <source>Rapport occupation / moyenne</source>
        <translation>Ratio occupied / mean</translation>
    </message>
    <message>
        <source>Valeur la plus haute</source>
        <translation>Highest value</translation>
    </message>
    <message>
        <source>Instant de la valeur la plus haute</source>
        <translation>Time of the highest value</translation>
    </message>
    <message>
        <source>Temps au-dessus de la référence</source>
        <translation>Time above the reference</translation>
    </message>
    <message>
        <source>Conclusion</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>Concentration en radon sur la période</source>
        <translation>Radon concentration over the period</translation>
    </message>
    <message>
        <source>Profil horaire de Radon %1 : moyenne de chaque heure, en semaine et le week-end</source>
        <translation>Hourly profile of Radon %1: mean of each hour, on weekdays and at the weekend</translation>
    </message>
    <message>
        <source>&lt; Sd</source>
        <translation>&lt; Sd</translation>
    </message>
    <message>
        <source>Aucune mesure</source>
        <translation>No measure</translation>
    </message>
    <message>
        <source>Sonde n° %1, type %2, version du programme %3</source>
        <translation>Probe no. %1, type %2, firmware version %3</translation>
    </message>
    <message>
        <source>Dernière maintenance : %1 — prochaine maintenance : %2</source>
        <translation>Last maintenance: %1 — next maintenance: %2</translation>
    </message>
    <message>
        <source>Lieu : %1</source>
        <translation>Site: %1</translation>
    </message>
    <message>
        <source>Période : du %1 au %2 (%3), %4 mesures</source>
        <translation>Period: from %1 to %2 (%3), %4 measures</translation>
    </message>
    <message>
        <source>Horaire d&apos;occupation : %1</source>
        <translation>Occupancy schedule: %1</translation>
    </message>
    <message>
        <source>Niveau de référence : %1</source>
        <translation>Reference level: %1</translation>
    </message>
    <message>
        <source>%1 : moyenne de %2, inférieure au niveau de référence de %3.</source>
        <translation>%1: mean of %2, below the reference level of %3.</translation>
    </message>
    <message>
        <source>%1 : moyenne de %2, égale au niveau de référence de %3.</source>
        <translation>%1: mean of %2, equal to the reference level of %3.</translation>
    </message>
    <message>
        <source>%1 : moyenne de %2, supérieure au niveau de référence de %3.</source>
        <translation>%1: mean of %2, above the reference level of %3.</translation>
    </message>
    <message>
        <source>%1 : moyenne inférieure à la limite de détection (%2), donc au niveau de référence de %3.</source>
        <translation>%1: mean below the detection limit (%2), hence below the reference level of %3.</translation>
    </message>
    <message>
        <source>%1 : moyenne inférieure à la limite de détection (%2), qui dépasse le niveau de référence de %3 : la mesure ne permet pas de conclure.</source>
        <translation>%1: mean below the detection limit (%2), which exceeds the reference level of %3: the measurement does not allow a conclusion.</translation>
    </message>
    <message>
        <source>Talvex 2 — rapport de mesure édité le %1 — page %2 / %3</source>
        <translation>Talvex 2 — measurement report issued on %1 — page %2 / %3</translation>
    </message>
    <message>
        <source>L&apos;intervalle sélectionné est inférieur à 1 heure</source>
        <translation>The selected interval is shorter than 1 hour</translation>
    </message>
    <message>
        <source>Le rapport n&apos;a pas pu être écrit</source>
        <translation>The report could not be written</translation>
    </message>
    <message>
        <source>Radon %1 : voie non étalonnée, aucun résultat.</source>
        <translation>Radon %1 channel not calibrated, no result.</translation>
    </message>
    <message>
        <source>La mesure a duré %1, moins que la durée minimale de %2 heures : le résultat n&apos;est qu&apos;indicatif, la concentration du radon variant d&apos;un jour à l&apos;autre.</source>
        <translation>The measurement lasted %1, less than the minimum duration of %2 hours: the result is indicative only, as the radon concentration varies from one day to the next.</translation>
    </message>
    <message>
        <source>Maintenance de la sonde dépassée depuis %1 : le résultat est à confirmer.</source>
        <translation>Probe maintenance overdue since %1 – the result is to be confirmed.</translation>
    </message>
    <message>
        <source>,</source>
        <comment>The decimal separator of the report&apos;s numbers</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>singulier</source>
        <comment>A quantity below 2 takes the singular (singulier) or only 1 does (any other word)</comment>
        <translation>plural</translation>
    </message>
    <message>
        <source>Le logo du laboratoire (section REPORT, clé Logo du fichier de réglages) ne peut pas être lu : %1</source>
        <translation>The laboratory&apos;s logo (section REPORT, key Logo of the settings file) cannot be read: %1</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un dessin SVG</source>
        <translation>%1 is not an SVG drawing</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas une image PNG</source>
        <translation>%1 is not a PNG picture</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Appareil de mesure</source>
        <translation>Measuring device</translation>
    </message>
    <message>
        <source>Méthode</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Concentration en radon sur la période : moyenne et plage de chaque jour</source>
        <translation>Radon concentration over the period: mean and range of each day</translation>
    </message>
    <message>
        <source>Qualité des données</source>
        <translation>Data quality</translation>
    </message>
    <message>
        <source>Rapport n° %1</source>
        <translation>Report no. %1</translation>
    </message>
    <message>
        <source>version %1, remplace la version %2</source>
        <translation>version %1, replaces version %2</translation>
    </message>
    <message>
        <source>Client : %1</source>
        <translation>Client: %1</translation>
    </message>
    <message>
        <source>Adresse : %1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>Bâtiment : %1</source>
        <translation>Building: %1</translation>
    </message>
    <message>
        <source>Étage : %1</source>
        <translation>Floor: %1</translation>
    </message>
    <message>
        <source>Pièce : %1</source>
        <translation>Room: %1</translation>
    </message>
    <message>
        <source>Opérateur : %1</source>
        <translation>Operator: %1</translation>
    </message>
    <message>
        <source>Conditions observées : %1</source>
        <translation>Conditions observed: %1</translation>
    </message>
    <message>
        <source>Période : du %1 au %2 (%3), %4 mesure</source>
        <translation>Period: from %1 to %2 (%3), %4 measure</translation>
    </message>
    <message>
        <source>La concentration du radon dans l&apos;air a été mesurée en continu avec un moniteur actif, une mesure toutes les %1 minutes. La moyenne est celle des mesures de la période ; son incertitude élargie U (k = 2) réunit celle du comptage, celle du bruit de fond de la sonde et celle de son étalonnage (%2 %). La limite de détection (Sd) est celle de la durée de la mesure.</source>
        <translation>The radon concentration in the air was measured continuously with an active monitor, one measure every %1 minutes. The mean is that of the measures of the period; its expanded uncertainty U (k = 2) combines that of the counting, that of the probe&apos;s background and that of its calibration (%2 %). The detection limit (Sd) is that of the measurement&apos;s duration.</translation>
    </message>
    <message>
        <source>Il est recommandé de rechercher les entrées du radon dans le bâtiment, d&apos;améliorer l&apos;étanchéité entre le sol et le bâtiment ainsi que l&apos;aération ou la ventilation, puis de vérifier l&apos;effet des travaux par une nouvelle mesure.</source>
        <translation>It is recommended to find where radon enters the building, to seal the building better from the ground and to improve its airing or ventilation, then to check the effect of the work with a new measurement.</translation>
    </message>
    <message>
        <source>La mesure a duré %1, moins que la durée minimale de %2 heure : le résultat n&apos;est qu&apos;indicatif, la concentration du radon variant d&apos;un jour à l&apos;autre.</source>
        <translation>The measurement lasted %1, less than the minimum duration of %2 hour – the result is indicative only, as the radon concentration varies from one day to the next.</translation>
    </message>
    <message>
        <source>Mesures valides : %1 sur %2</source>
        <translation>Valid measures: %1 of %2</translation>
    </message>
    <message>
        <source>le %1</source>
        <translation>on %1</translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>%1 interruption de la mesure (%2)</source>
        <translation>%1 interruption of the measurement (%2)</translation>
    </message>
    <message>
        <source>%1 interruptions de la mesure (%2)</source>
        <translation>%1 interruptions of the measurement (%2)</translation>
    </message>
    <message>
        <source>%1 valeur exclue</source>
        <translation>%1 value left out</translation>
    </message>
    <message>
        <source>%1 valeurs exclues</source>
        <translation>%1 values left out</translation>
    </message>
    <message>
        <source>%1 valeur illisible dans le fichier de la sonde, remplacée par la précédente de sa série.</source>
        <translation>%1 unreadable value in the probe&apos;s file, replaced by the previous one of its series.</translation>
    </message>
    <message>
        <source>%1 valeurs illisibles dans le fichier de la sonde, remplacées par la précédente de leur série.</source>
        <translation>%1 unreadable values in the probe&apos;s file, replaced by the previous one of their series.</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Date : %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Signature :</source>
        <translation>Signature:</translation>
    </message>
    <message>
        <source>Rapport n° %1 — Talvex 2, édité le %2 — page %3 / %4</source>
        <translation>Report no. %1 — Talvex 2, issued on %2 — page %3 / %4</translation>
    </message>
    <message>
        <source>jour</source>
        <translation>day</translation>
    </message>
    <message>
        <source>jours</source>
        <translation>days</translation>
    </message>
    <message>
        <source>heure</source>
        <translation>hour</translation>
    </message>
    <message>
        <source>heures</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>%1 ; aucune interruption</source>
        <translation>%1; no interruption</translation>
    </message>
    <message>
        <source>%1 ; %2 : %3</source>
        <translation>%1; %2: %3</translation>
    </message>
</context>
<context>
    <name>FileFilters</name>
    <message>
        <source>Fichiers mesures (*.bm2 *.BM2)</source>
        <translation>Measurement files (*.bm2 *.BM2)</translation>
    </message>
</context>
<context>
    <name>HeaderLabels</name>
    <message>
        <source>Version de programme du PIC</source>
        <translation>PIC Program Version</translation>
    </message>
    <message>
        <source>Numéro de sonde</source>
        <translation>Probe number</translation>
    </message>
    <message>
        <source>Coefficient Radon Compteur 1</source>
        <translation>Radon Coefficient Counter 1</translation>
    </message>
    <message>
        <source>Bruit de Fond Radon Compteur 1</source>
        <translation>Radon Background Counter 1</translation>
    </message>
    <message>
        <source>Temps de Détermination du Bruit de Fond</source>
        <translation>Background Determination Time</translation>
    </message>
    <message>
        <source>Coefficient Radon Compteur 2</source>
        <translation>Radon Coefficient Counter 2</translation>
    </message>
    <message>
        <source>Bruit de Fond Radon Compteur 2</source>
        <translation>Radon Background Counter 2</translation>
    </message>
    <message>
        <source>Coefficient Radon Compteur 3</source>
        <translation>Radon Coefficient Counter 3</translation>
    </message>
    <message>
        <source>Bruit de Fond Radon Compteur 3</source>
        <translation>Radon Background Counter 3</translation>
    </message>
    <message>
        <source>Ajustement Pression</source>
        <translation>Pressure Adjustment</translation>
    </message>
    <message>
        <source>Type de communication</source>
        <translation>Communication type</translation>
    </message>
    <message>
        <source>Heure de mise en marche du GSM</source>
        <translation>GSM switch-on time</translation>
    </message>
    <message>
        <source>Heure d&apos;arrêt du GSM</source>
        <translation>GSM switch-off time</translation>
    </message>
    <message>
        <source>Coefficient Bunsen Degré 0</source>
        <translation>Bunsen Coefficient Degree 0</translation>
    </message>
    <message>
        <source>Jours de fonctionnement du GSM</source>
        <translation>GSM operating days</translation>
    </message>
    <message>
        <source>Coefficient 1 Lié aux Membranes</source>
        <translation>Membrane Coefficient 1</translation>
    </message>
    <message>
        <source>Coefficient Batterie</source>
        <translation>Battery Coefficient</translation>
    </message>
    <message>
        <source>Coefficient de pluviométrie</source>
        <translation>Rainfall coefficient</translation>
    </message>
    <message>
        <source>Coefficient Pression A Degré 0</source>
        <translation>Pressure Coefficient A Degree 0</translation>
    </message>
    <message>
        <source>Coefficient Pression A Degré 1</source>
        <translation>Pressure Coefficient A Degree 1</translation>
    </message>
    <message>
        <source>Coefficient Pression A Degré 2</source>
        <translation>Pressure Coefficient A Degree 2</translation>
    </message>
    <message>
        <source>Coefficient Pression A Degré 3</source>
        <translation>Pressure Coefficient A Degree 3</translation>
    </message>
    <message>
        <source>Coefficient Pression B Degré 0</source>
        <translation>Pressure Coefficient B Degree 0</translation>
    </message>
    <message>
        <source>Coefficient Pression B Degré 1</source>
        <translation>Pressure Coefficient B Degree 1</translation>
    </message>
    <message>
        <source>Coefficient Pression B Degré 2</source>
        <translation>Pressure Coefficient B Degree 2</translation>
    </message>
    <message>
        <source>Coefficient Pression B Degré 3</source>
        <translation>Pressure Coefficient B Degree 3</translation>
    </message>
    <message>
        <source>Coefficient Pression C Degré 0</source>
        <translation>Pressure Coefficient C Degree 0</translation>
    </message>
    <message>
        <source>Coefficient Pression C Degré 1</source>
        <translation>Pressure Coefficient C Degree 1</translation>
    </message>
    <message>
        <source>Coefficient Pression C Degré 2</source>
        <translation>Pressure Coefficient C Degree 2</translation>
    </message>
    <message>
        <source>Coefficient Pression C Degré 3</source>
        <translation>Pressure Coefficient C Degree 3</translation>
    </message>
    <message>
        <source>Coefficient Température</source>
        <translation>Temperature Coefficient</translation>
    </message>
    <message>
        <source>Coefficient Humidité A  RH=f(CRH)</source>
        <translation>Humidity Coefficient A  RH=f(CRH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité B  RH=f(CRH)</source>
        <translation>Humidity Coefficient B  RH=f(CRH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité A  FT=f(RH)</source>
        <translation>Humidity Coefficient A  FT=f(RH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité B  FT=f(RH)</source>
        <translation>Humidity Coefficient B  FT=f(RH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité C  FT=f(RH)</source>
        <translation>Humidity Coefficient C  FT=f(RH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité A  K=f(AH)</source>
        <translation>Humidity Coefficient A  K=f(AH)</translation>
    </message>
    <message>
        <source>Coefficient Humidité B  K=f(AH)</source>
        <translation>Humidity Coefficient B  K=f(AH)</translation>
    </message>
    <message>
        <source>Date de Dernière Maintenance</source>
        <translation>Last Maintenance Date</translation>
    </message>
    <message>
        <source>Intervalle de Temps Entre Deux Maintenances (Années)</source>
        <translation>Time Between Two Maintenances (Years)</translation>
    </message>
    <message>
        <source>Seuil Alarme 1 Radon</source>
        <translation>Radon Alarm 1 Threshold</translation>
    </message>
    <message>
        <source>Seuil Alarme 2 Radon</source>
        <translation>Radon Alarm 2 Threshold</translation>
    </message>
    <message>
        <source>Température de Mise en Route Chauffage</source>
        <translation>Heating Start Temperature</translation>
    </message>
    <message>
        <source>Commentaires</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Nombre de Mesures</source>
        <translation>Number of Measures</translation>
    </message>
    <message>
        <source>Période de Mesure (Minutes)</source>
        <translation>Measure Period (Minutes)</translation>
    </message>
    <message>
        <source>Tension Alimentation Minimale</source>
        <translation>Minimum Supply Voltage</translation>
    </message>
    <message>
        <source>Tension de Référence Mesure Tension Alimentation</source>
        <translation>Supply Voltage Measure Reference Voltage</translation>
    </message>
    <message>
        <source>Date de Départ</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>Heure de Départ</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>Type de Sonde</source>
        <translation>Probe Type</translation>
    </message>
</context>
<context>
    <name>Instance</name>
    <message>
        <source>Talvex 2 est déjà ouvert sur le dossier d&apos;installation :</source>
        <translation>Talvex 2 is already open on the installation folder:</translation>
    </message>
    <message>
        <source>Deux fenêtres sur un même dossier enregistreraient la mesure l&apos;une de l&apos;autre.</source>
        <translation>Two windows on the same folder would save each other&apos;s measurement.</translation>
    </message>
    <message>
        <source>Afficher la fenêtre déjà ouverte ?</source>
        <translation>Show the window already open?</translation>
    </message>
</context>
<context>
    <name>Link</name>
    <message>
        <source>aucun port choisi</source>
        <translation>no port chosen</translation>
    </message>
    <message>
        <source>ouverture impossible</source>
        <translation>cannot open</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un port série</source>
        <translation>not a serial port</translation>
    </message>
    <message>
        <source>réglage de la ligne impossible</source>
        <translation>cannot set up the line</translation>
    </message>
    <message>
        <source>port fermé</source>
        <translation>port closed</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>cannot write</translation>
    </message>
    <message>
        <source>lecture impossible</source>
        <translation>cannot read</translation>
    </message>
    <message>
        <source>ligne coupée</source>
        <translation>line cut</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier : </source>
        <translation>Cannot create the file: </translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du fichier</source>
        <translation>Error writing the file</translation>
    </message>
    <message>
        <source>Estimated time left : </source>
        <translation>Estimated time left : </translation>
    </message>
    <message>
        <source>Temps restant estimé : </source>
        <translation>Estimated time left : </translation>
    </message>
    <message>
        <source> mn</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une date et heure correcte (horloge de la sonde)</source>
        <translation>&apos; is not a valid date and time (probe clock)</translation>
    </message>
    <message>
        <source>Le header de la sonde est corrompu.
<byte value="xd"/>Pour corriger le problème, refaites un paramétrage.</source>
        <translation>The probe&apos;s header is corrupt.
<byte value="xd"/>To correct the problem, set the parameters again.</translation>
    </message>
    <message>
        <source>Le header de la sonde est incomplet : la sonde a cessé de répondre.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The probe&apos;s header is incomplete: the probe stopped answering.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>Pas de réponse.
<byte value="xd"/>Vérifiez que la sonde est connectée</source>
        <translation>No answer.
<byte value="xd"/>Check that the probe is connected</translation>
    </message>
    <message>
        <source>Réponse incorrecte. Recommencer la</source>
        <translation>Incorrect answer. Try again</translation>
    </message>
    <message>
        <source>février</source>
        <translation>February</translation>
    </message>
    <message>
        <source>août</source>
        <translation>August</translation>
    </message>
    <message>
        <source>décembre</source>
        <translation>December</translation>
    </message>
    <message>
        <source>  Prochaine maintenance avant : </source>
        <translation>  Next maintenance before: </translation>
    </message>
    <message>
        <source>&apos; minutes (entrée 46)</source>
        <translation>&apos; minutes (entry 46)</translation>
    </message>
    <message>
        <source>Vérifiez que votre sonde est connectée...</source>
        <translation>Check that your probe is connected...</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de mesures.</source>
        <translation>There are no measures.</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas assez de mesures.</source>
        <translation>There are not enough measures.</translation>
    </message>
    <message>
        <source>L&apos;intervalle de temps spécifié est incorrect</source>
        <translation>The specified time interval is incorrect</translation>
    </message>
    <message>
        <source>La sonde a été arrêtée.
<byte value="xd"/>Vous pouvez la déconnecter.</source>
        <translation>The probe has been stopped.
<byte value="xd"/>You can disconnect it.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a pas confirmé son arrêt.
<byte value="xd"/>Recommencez la commande.</source>
        <translation>The probe did not confirm that it stopped.
<byte value="xd"/>Repeat the command.</translation>
    </message>
    <message>
        <source>La lecture des mesures a été interrompue : la réponse de la sonde est incomplète ou incorrecte.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The reading of the measures was interrupted: the probe&apos;s answer is incomplete or incorrect.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a envoyé aucune mesure : la recherche a été abandonnée.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The probe sent no measure: the search was abandoned.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>Erreur de communication avec la sonde :</source>
        <translation>Communication error with the probe:</translation>
    </message>
    <message>
        <source>La période d&apos;acquisition de la sonde n&apos;est pas utilisable :</source>
        <translation>The probe&apos;s acquisition period cannot be used:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date correcte</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant la lecture de la sonde ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before reading the probe?</translation>
    </message>
    <message>
        <source>Opening Port </source>
        <translation>Opening Port </translation>
    </message>
    <message>
        <source>Closing Port </source>
        <translation>Closing Port </translation>
    </message>
    <message>
        <source>Modem detection...</source>
        <translation>Modem detection...</translation>
    </message>
    <message>
        <source>Initializing Modem...</source>
        <translation>Initializing Modem...</translation>
    </message>
    <message>
        <source>Calling #</source>
        <translation>Calling #</translation>
    </message>
    <message>
        <source>*** Connection established ***</source>
        <translation>*** Connection established ***</translation>
    </message>
    <message>
        <source>*** Connection Cancelled ***</source>
        <translation>*** Connection Cancelled ***</translation>
    </message>
    <message>
        <source>*** Error : Local Modem not found ***</source>
        <translation>*** Error : Local Modem not found ***</translation>
    </message>
    <message>
        <source>*** Error : No answer.              ***</source>
        <translation>*** Error : No answer.              ***</translation>
    </message>
    <message>
        <source>*** GSM may be in power saving mode ***</source>
        <translation>*** GSM may be in power saving mode ***</translation>
    </message>
    <message>
        <source>*** Try again later...              ***</source>
        <translation>*** Try again later...              ***</translation>
    </message>
    <message>
        <source>*** Error : Busy ***</source>
        <translation>*** Error : Busy ***</translation>
    </message>
    <message>
        <source>*** Error : No dialtone ***</source>
        <translation>*** Error : No dialtone ***</translation>
    </message>
    <message>
        <source>*** Error : Unknown ***</source>
        <translation>*** Error : Unknown ***</translation>
    </message>
    <message>
        <source>Hanging Up Modem</source>
        <translation>Hanging Up Modem</translation>
    </message>
    <message>
        <source>*** Connection closed ***</source>
        <translation>*** Connection closed ***</translation>
    </message>
    <message>
        <source>*** Error : </source>
        <translation>*** Error : </translation>
    </message>
    <message>
        <source>Erreur de communication avec le modem :</source>
        <translation>Communication error with the modem:</translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant l&apos;initialisation de la sonde ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before initialising the probe?</translation>
    </message>
    <message>
        <source>La date de la sonde n&apos;est pas une date correcte :</source>
        <translation>The probe&apos;s date is not a valid date:</translation>
    </message>
    <message>
        <source>L&apos;heure de la sonde n&apos;est pas une heure correcte :</source>
        <translation>The probe&apos;s time is not a valid time:</translation>
    </message>
    <message>
        <source>&apos; mesures de </source>
        <translation>&apos; measures of </translation>
    </message>
    <message>
        <source> minutes ne laissent pas de date de première mesure (entrée 45)</source>
        <translation> minutes leave no date for the first measure (entry 45)</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de mesures entre ces deux dates.</source>
        <translation>There are no measures between these two dates.</translation>
    </message>
    <message>
        <source>Le port de communication n&apos;a pas pu être ouvert :</source>
        <translation>The communication port could not be opened:</translation>
    </message>
    <message>
        <source>Le nombre de mesures de la sonde n&apos;est pas utilisable :</source>
        <translation>The probe&apos;s number of measures cannot be used:</translation>
    </message>
    <message>
        <source>Le fichier ne contient aucune mesure à compléter.</source>
        <translation>The file holds no measure to continue.</translation>
    </message>
    <message>
        <source>La dernière mesure du fichier n&apos;a pas de numéro ou de date lisible.</source>
        <translation>The last measure of the file has no readable number or date.</translation>
    </message>
    <message>
        <source>La première mesure de la sonde est postérieure à la dernière mesure du fichier : la sonde a été initialisée depuis.</source>
        <translation>The probe&apos;s first measure is later than the last measure of the file: the probe has been initialised since.</translation>
    </message>
    <message>
        <source>L&apos;horloge de la sonde est antérieure à la dernière mesure du fichier.</source>
        <translation>The probe&apos;s clock is earlier than the last measure of the file.</translation>
    </message>
    <message>
        <source>Les numéros des mesures de la sonde ne font pas suite à ceux du fichier.</source>
        <translation>The probe&apos;s measure numbers do not follow on from those of the file.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a pas de nouvelle mesure depuis la dernière mesure du fichier.</source>
        <translation>The probe has no new measure since the last measure of the file.</translation>
    </message>
    <message>
        <source>Fichier à compléter par la lecture</source>
        <translation>File to continue with the reading</translation>
    </message>
    <message>
        <source>Voulez-vous faire une lecture complète ?</source>
        <translation>Do you want to make a complete reading?</translation>
    </message>
    <message>
        <source>La sonde ne contient pas la dernière mesure du fichier.</source>
        <translation>The probe does not hold the last measure of the file.</translation>
    </message>
    <message>
        <source>Le fichier a été lu sur une autre sonde.</source>
        <translation>The file was read from another probe.</translation>
    </message>
    <message>
        <source>Modem reply : </source>
        <translation>Modem reply : </translation>
    </message>
    <message>
        <source>*** Error : Connection lost (NO CARRIER) ***</source>
        <translation>*** Error : Connection lost (NO CARRIER) ***</translation>
    </message>
    <message>
        <source>*** Error : Connection lost (no reply) ***</source>
        <translation>*** Error : Connection lost (no reply) ***</translation>
    </message>
    <message>
        <source>Aucune communication n&apos;est établie avec la sonde.
<byte value="xd"/>Appelez-la d&apos;abord par Sonde, Connexion.</source>
        <translation>No call to the probe is established.
<byte value="xd"/>Call it first with Probe, Connection.</translation>
    </message>
    <message>
        <source>La lecture des mesures a été interrompue : l&apos;appel GSM a été coupé.
<byte value="xd"/>Rappelez la sonde, puis recommencez la lecture.</source>
        <translation>The reading of the measures was interrupted: the GSM call was cut off.
<byte value="xd"/>Call the probe again, then read again.</translation>
    </message>
</context>
<context>
    <name>MeasureNames</name>
    <message>
        <source>&lt;Aucune&gt;</source>
        <translation>&lt;None&gt;</translation>
    </message>
    <message>
        <source>Radon 1 (Cps/h)</source>
        <translation>Radon 1 (Cph)</translation>
    </message>
    <message>
        <source>Radon 1 (Bq/m³)</source>
        <translation>Radon 1 (Bq/m³)</translation>
    </message>
    <message>
        <source>Radon 2 (Cps/h)</source>
        <translation>Radon 2 (Cph)</translation>
    </message>
    <message>
        <source>Radon 2 (Bq/m³)</source>
        <translation>Radon 2 (Bq/m³)</translation>
    </message>
    <message>
        <source>Radon 3 (Cps/h)</source>
        <translation>Radon 3 (Cph)</translation>
    </message>
    <message>
        <source>Radon 3 (Bq/m³)</source>
        <translation>Radon 3 (Bq/m³)</translation>
    </message>
    <message>
        <source>Température (°C)</source>
        <translation>Temperature (°C)</translation>
    </message>
    <message>
        <source>Pression (mbar)</source>
        <translation>Pressure (mbar)</translation>
    </message>
    <message>
        <source>Humidité (%)</source>
        <translation>Humidity (%)</translation>
    </message>
    <message>
        <source>Pluviométrie (mm H²0)</source>
        <translation>Rainfall (mm H²0)</translation>
    </message>
    <message>
        <source>Tension pile (V)</source>
        <translation>Battery voltage (V)</translation>
    </message>
    <message>
        <source>Chocs</source>
        <translation>Shocks</translation>
    </message>
    <message>
        <source>Bat.</source>
        <translation>Bat.</translation>
    </message>
    <message>
        <source>Pompe</source>
        <translation>Pump</translation>
    </message>
    <message>
        <source>Chauf.</source>
        <translation>Heat.</translation>
    </message>
    <message>
        <source>Alm1</source>
        <translation>Alm1</translation>
    </message>
    <message>
        <source>Alm2</source>
        <translation>Alm2</translation>
    </message>
    <message>
        <source>Cnx.</source>
        <translation>Cnx.</translation>
    </message>
    <message>
        <source>Radon 1 (Bq/l)</source>
        <translation>Radon 1 (Bq/l)</translation>
    </message>
    <message>
        <source>Radon 2 (Bq/l)</source>
        <translation>Radon 2 (Bq/l)</translation>
    </message>
    <message>
        <source>Radon 3 (Bq/l)</source>
        <translation>Radon 3 (Bq/l)</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Oui</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Non</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Talvex 2 - Version 1.7.2</source>
        <translation>Talvex 2 - Version 1.7.2</translation>
    </message>
    <message>
        <source>aucun port choisi</source>
        <translation>no port chosen</translation>
    </message>
    <message>
        <source>ouverture impossible</source>
        <translation>cannot open</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un port série</source>
        <translation>not a serial port</translation>
    </message>
    <message>
        <source>réglage de la ligne impossible</source>
        <translation>cannot set up the line</translation>
    </message>
    <message>
        <source>port fermé</source>
        <translation>port closed</translation>
    </message>
    <message>
        <source>écriture impossible</source>
        <translation>cannot write</translation>
    </message>
    <message>
        <source>lecture impossible</source>
        <translation>cannot read</translation>
    </message>
    <message>
        <source>ligne coupée</source>
        <translation>line cut</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier : </source>
        <translation>Cannot create the file: </translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du fichier</source>
        <translation>Error writing the file</translation>
    </message>
    <message>
        <source>Estimated time left : </source>
        <translation>Estimated time left : </translation>
    </message>
    <message>
        <source>Temps restant estimé : </source>
        <translation>Estimated time left : </translation>
    </message>
    <message>
        <source> mn</source>
        <translation> min</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une date et heure correcte (horloge de la sonde)</source>
        <translation>&apos; is not a valid date and time (probe clock)</translation>
    </message>
    <message>
        <source>Le header de la sonde est corrompu.
<byte value="xd"/>Pour corriger le problème, refaites un paramétrage.</source>
        <translation>The probe&apos;s header is corrupt.
<byte value="xd"/>To correct the problem, set the parameters again.</translation>
    </message>
    <message>
        <source>Le header de la sonde est incomplet : la sonde a cessé de répondre.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The probe&apos;s header is incomplete: the probe stopped answering.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>Pas de réponse.
<byte value="xd"/>Vérifiez que la sonde est connectée</source>
        <translation>No answer.
<byte value="xd"/>Check that the probe is connected</translation>
    </message>
    <message>
        <source>Réponse incorrecte. Recommencer la</source>
        <translation>Incorrect answer. Try again</translation>
    </message>
    <message>
        <source>février</source>
        <translation>February</translation>
    </message>
    <message>
        <source>août</source>
        <translation>August</translation>
    </message>
    <message>
        <source>décembre</source>
        <translation>December</translation>
    </message>
    <message>
        <source>  Prochaine maintenance avant : </source>
        <translation>  Next maintenance before: </translation>
    </message>
    <message>
        <source>&apos; minutes (entrée 46)</source>
        <translation>&apos; minutes (entry 46)</translation>
    </message>
    <message>
        <source>Vérifiez que votre sonde est connectée...</source>
        <translation>Check that your probe is connected...</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de mesures.</source>
        <translation>There are no measures.</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas assez de mesures.</source>
        <translation>There are not enough measures.</translation>
    </message>
    <message>
        <source>L&apos;intervalle de temps spécifié est incorrect</source>
        <translation>The specified time interval is incorrect</translation>
    </message>
    <message>
        <source>La sonde a été arrêtée.
<byte value="xd"/>Vous pouvez la déconnecter.</source>
        <translation>The probe has been stopped.
<byte value="xd"/>You can disconnect it.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a pas confirmé son arrêt.
<byte value="xd"/>Recommencez la commande.</source>
        <translation>The probe did not confirm that it stopped.
<byte value="xd"/>Repeat the command.</translation>
    </message>
    <message>
        <source>La lecture des mesures a été interrompue : la réponse de la sonde est incomplète ou incorrecte.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The reading of the measures was interrupted: the probe&apos;s answer is incomplete or incorrect.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a envoyé aucune mesure : la recherche a été abandonnée.
<byte value="xd"/>Recommencez la lecture.</source>
        <translation>The probe sent no measure: the search was abandoned.
<byte value="xd"/>Read again.</translation>
    </message>
    <message>
        <source>Erreur de communication avec la sonde :</source>
        <translation>Communication error with the probe:</translation>
    </message>
    <message>
        <source>La période d&apos;acquisition de la sonde n&apos;est pas utilisable :</source>
        <translation>The probe&apos;s acquisition period cannot be used:</translation>
    </message>
    <message>
        <source> n&apos;est pas un index d&apos;en-tête correct</source>
        <translation> is not a valid header index</translation>
    </message>
    <message>
        <source> n&apos;est pas un numéro de mesure correct</source>
        <translation> is not a valid measure number</translation>
    </message>
    <message>
        <source>Erreur de continuité. Recommencer la lecture.</source>
        <translation>Continuity error. Read again.</translation>
    </message>
    <message>
        <source>Fichier Invalide.</source>
        <translation>Invalid file.</translation>
    </message>
    <message>
        <source>
Fichier : </source>
        <translation>
File: </translation>
    </message>
    <message>
        <source>, ligne </source>
        <translation>, line </translation>
    </message>
    <message>
        <source>Ligne &quot;MESURES&quot; introuvable : ce n&apos;est pas un fichier de mesures</source>
        <translation>Line &quot;MESURES&quot; not found: this is not a measurement file</translation>
    </message>
    <message>
        <source>Aucun fichier à fusionner</source>
        <translation>No file to merge</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une valeur numérique correcte (entrée </source>
        <translation>&apos; is not a valid numeric value (entry </translation>
    </message>
    <message>
        <source> de l&apos;en-tête)</source>
        <translation> of the header)</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une date correcte</source>
        <translation>&apos; is not a valid date</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une année correcte (entrée 38 de l&apos;en-tête)</source>
        <translation>&apos; is not a valid year (entry 38 of the header)</translation>
    </message>
    <message>
        <source>Les valeurs calculées ne correspondent pas aux mesures chargées</source>
        <translation>The calculated values do not match the loaded measures</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier : </source>
        <translation>Cannot open the file: </translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du fichier : </source>
        <translation>Error writing the file: </translation>
    </message>
    <message>
        <source>Impossible de remplacer le fichier : </source>
        <translation>Cannot replace the file: </translation>
    </message>
    <message>
        <source>La valeur brute de </source>
        <translation>The raw value of </translation>
    </message>
    <message>
        <source> de la mesure du </source>
        <translation> of the measure of </translation>
    </message>
    <message>
        <source> n&apos;est pas un entier utilisable</source>
        <translation> is not a usable integer</translation>
    </message>
    <message>
        <source>La période de mesure &apos;</source>
        <translation>The measure period &apos;</translation>
    </message>
    <message>
        <source>&apos; (entrée 46 de l&apos;en-tête) doit être supérieure à 0 : les coups par heure ne peuvent pas être calculés</source>
        <translation>&apos; (entry 46 of the header) must be greater than 0: the counts per hour cannot be calculated</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une valeur entière correcte (section SENSORS, clé </source>
        <translation>&apos; is not a valid integer value (section SENSORS, key </translation>
    </message>
    <message>
        <source> de </source>
        <translation> of </translation>
    </message>
    <message>
        <source>Les séries de mesures brutes n&apos;ont pas toutes le même nombre de points</source>
        <translation>The raw measure series do not all have the same number of points</translation>
    </message>
    <message>
        <source>température</source>
        <translation>temperature</translation>
    </message>
    <message>
        <source>tension pile</source>
        <translation>battery voltage</translation>
    </message>
    <message>
        <source>état</source>
        <translation>status</translation>
    </message>
    <message>
        <source>calculated series number </source>
        <translation>calculated series number </translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant la lecture de la sonde ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before reading the probe?</translation>
    </message>
    <message>
        <source>Date limite de validité hors limites</source>
        <translation>Expiry date out of range</translation>
    </message>
    <message>
        <source>Mot de passe erroné !</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>Version Soft</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>Sonde n°</source>
        <translation>Probe no.</translation>
    </message>
    <message>
        <source>Radon 1, Coef Radon</source>
        <translation>Radon 1, Radon coef.</translation>
    </message>
    <message>
        <source>Radon 1, Bruit de fond</source>
        <translation>Radon 1, Background</translation>
    </message>
    <message>
        <source>Temps de détermination du bruit de fond</source>
        <translation>Background determination time</translation>
    </message>
    <message>
        <source>Radon 2, Coef Radon</source>
        <translation>Radon 2, Radon coef.</translation>
    </message>
    <message>
        <source>Radon 2, Bruit de fond</source>
        <translation>Radon 2, Background</translation>
    </message>
    <message>
        <source>Radon 3, Coef Radon</source>
        <translation>Radon 3, Radon coef.</translation>
    </message>
    <message>
        <source>Radon 3, Bruit de fond</source>
        <translation>Radon 3, Background</translation>
    </message>
    <message>
        <source>Ajustement Pression</source>
        <translation>Pressure Adjustment</translation>
    </message>
    <message>
        <source>Plage de fonctionnement, mise en marche</source>
        <translation>Operating range, switch-on</translation>
    </message>
    <message>
        <source>Plage de fonctionnement, arrêt</source>
        <translation>Operating range, switch-off</translation>
    </message>
    <message>
        <source>Coefficient Batterie</source>
        <translation>Battery Coefficient</translation>
    </message>
    <message>
        <source>Coefficient de pluviométrie</source>
        <translation>Rainfall coefficient</translation>
    </message>
    <message>
        <source>Coefficients Pression, a0</source>
        <translation>Pressure coefficients, a0</translation>
    </message>
    <message>
        <source>Coefficients Pression, a1</source>
        <translation>Pressure coefficients, a1</translation>
    </message>
    <message>
        <source>Coefficients Pression, a2</source>
        <translation>Pressure coefficients, a2</translation>
    </message>
    <message>
        <source>Coefficients Pression, a3</source>
        <translation>Pressure coefficients, a3</translation>
    </message>
    <message>
        <source>Coefficients Pression, b0</source>
        <translation>Pressure coefficients, b0</translation>
    </message>
    <message>
        <source>Coefficients Pression, b1</source>
        <translation>Pressure coefficients, b1</translation>
    </message>
    <message>
        <source>Coefficients Pression, b2</source>
        <translation>Pressure coefficients, b2</translation>
    </message>
    <message>
        <source>Coefficients Pression, b3</source>
        <translation>Pressure coefficients, b3</translation>
    </message>
    <message>
        <source>Coefficients Pression, c0</source>
        <translation>Pressure coefficients, c0</translation>
    </message>
    <message>
        <source>Coefficients Pression, c1</source>
        <translation>Pressure coefficients, c1</translation>
    </message>
    <message>
        <source>Coefficients Pression, c2</source>
        <translation>Pressure coefficients, c2</translation>
    </message>
    <message>
        <source>Coefficients Pression, c3</source>
        <translation>Pressure coefficients, c3</translation>
    </message>
    <message>
        <source>Coefficient Température</source>
        <translation>Temperature Coefficient</translation>
    </message>
    <message>
        <source>Coefficients Humidité, Beta</source>
        <translation>Humidity coefficients, Beta</translation>
    </message>
    <message>
        <source>Coefficients Humidité, Gamma</source>
        <translation>Humidity coefficients, Gamma</translation>
    </message>
    <message>
        <source>Coefficients Humidité, a0</source>
        <translation>Humidity coefficients, a0</translation>
    </message>
    <message>
        <source>Coefficients Humidité, b0</source>
        <translation>Humidity coefficients, b0</translation>
    </message>
    <message>
        <source>Coefficients Humidité, c0</source>
        <translation>Humidity coefficients, c0</translation>
    </message>
    <message>
        <source>Coefficients Humidité, a1</source>
        <translation>Humidity coefficients, a1</translation>
    </message>
    <message>
        <source>Coefficients Humidité, b1</source>
        <translation>Humidity coefficients, b1</translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation>Last maintenance</translation>
    </message>
    <message>
        <source>Intervalle (années)</source>
        <translation>Interval (years)</translation>
    </message>
    <message>
        <source>Prochaine maintenance</source>
        <translation>Next maintenance</translation>
    </message>
    <message>
        <source>Seuil d&apos;alarme 1</source>
        <translation>Alarm threshold 1</translation>
    </message>
    <message>
        <source>Seuil d&apos;alarme 2</source>
        <translation>Alarm threshold 2</translation>
    </message>
    <message>
        <source>Température de mise en route chauffage (°C)</source>
        <translation>Heating switch-on temperature (°C)</translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation>Number of measures</translation>
    </message>
    <message>
        <source>Période d&apos;acquisition en minutes</source>
        <translation>Acquisition period in minutes</translation>
    </message>
    <message>
        <source>Tension minimale (Volts)</source>
        <translation>Minimum voltage (Volts)</translation>
    </message>
    <message>
        <source>Référence (Volts)</source>
        <translation>Reference (Volts)</translation>
    </message>
    <message>
        <source>Lancement le</source>
        <translation>Start on</translation>
    </message>
    <message>
        <source>Heure de lancement</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>Type de Sonde</source>
        <translation>Probe Type</translation>
    </message>
    <message>
        <source> (entrées </source>
        <translation> (entries </translation>
    </message>
    <message>
        <source>38 et 39</source>
        <translation>38 and 39</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une heure correcte</source>
        <translation>&apos; is not a valid time</translation>
    </message>
    <message>
        <source>52 et 53</source>
        <translation>52 and 53</translation>
    </message>
    <message>
        <source> (champ </source>
        <translation> (field </translation>
    </message>
    <message>
        <source>n&apos;est pas une valeur numérique correcte</source>
        <translation>is not a valid numeric value</translation>
    </message>
    <message>
        <source>n&apos;est pas une valeur entière correcte</source>
        <translation>is not a valid integer value</translation>
    </message>
    <message>
        <source>n&apos;est pas une date correcte</source>
        <translation>is not a valid date</translation>
    </message>
    <message>
        <source>Valeur hors limites pour le champ </source>
        <translation>Value out of range for the field </translation>
    </message>
    <message>
        <source> (valeur à envoyer : </source>
        <translation> (value to send: </translation>
    </message>
    <message>
        <source>, permise de 0 à </source>
        <translation>, allowed from 0 to </translation>
    </message>
    <message>
        <source>La valeur 59 (le séparateur &quot;;&quot; des trames) ne peut pas être envoyée pour le champ </source>
        <translation>The value 59 (the frame separator &quot;;&quot;) cannot be sent for the field </translation>
    </message>
    <message>
        <source>n&apos;est pas une heure correcte</source>
        <translation>is not a valid time</translation>
    </message>
    <message>
        <source> (les seuils d&apos;alarme en coups seraient infinis)</source>
        <translation> (the alarm thresholds in counts would be infinite)</translation>
    </message>
    <message>
        <source>Le séparateur &quot;;&quot; est interdit dans le champ </source>
        <translation>The separator &quot;;&quot; is not allowed in the field </translation>
    </message>
    <message>
        <source>49, 50 et 51</source>
        <translation>49, 50 and 51</translation>
    </message>
    <message>
        <source> (entrée </source>
        <translation> (entry </translation>
    </message>
    <message>
        <source>doit être supérieur à 0</source>
        <translation>must be greater than 0</translation>
    </message>
    <message>
        <source>ne peut pas être négatif</source>
        <translation>cannot be negative</translation>
    </message>
    <message>
        <source>Aucune mesure</source>
        <translation>No measure</translation>
    </message>
    <message>
        <source>Opening Port </source>
        <translation>Opening Port </translation>
    </message>
    <message>
        <source>Closing Port </source>
        <translation>Closing Port </translation>
    </message>
    <message>
        <source>Modem detection...</source>
        <translation>Modem detection...</translation>
    </message>
    <message>
        <source>Initializing Modem...</source>
        <translation>Initializing Modem...</translation>
    </message>
    <message>
        <source>Calling #</source>
        <translation>Calling #</translation>
    </message>
    <message>
        <source>*** Connection established ***</source>
        <translation>*** Connection established ***</translation>
    </message>
    <message>
        <source>*** Connection Cancelled ***</source>
        <translation>*** Connection Cancelled ***</translation>
    </message>
    <message>
        <source>*** Error : Local Modem not found ***</source>
        <translation>*** Error : Local Modem not found ***</translation>
    </message>
    <message>
        <source>*** Error : No answer.              ***</source>
        <translation>*** Error : No answer.              ***</translation>
    </message>
    <message>
        <source>*** GSM may be in power saving mode ***</source>
        <translation>*** GSM may be in power saving mode ***</translation>
    </message>
    <message>
        <source>*** Try again later...              ***</source>
        <translation>*** Try again later...              ***</translation>
    </message>
    <message>
        <source>*** Error : Busy ***</source>
        <translation>*** Error : Busy ***</translation>
    </message>
    <message>
        <source>*** Error : No dialtone ***</source>
        <translation>*** Error : No dialtone ***</translation>
    </message>
    <message>
        <source>*** Error : Unknown ***</source>
        <translation>*** Error : Unknown ***</translation>
    </message>
    <message>
        <source>Hanging Up Modem</source>
        <translation>Hanging Up Modem</translation>
    </message>
    <message>
        <source>*** Connection closed ***</source>
        <translation>*** Connection closed ***</translation>
    </message>
    <message>
        <source>*** Error : </source>
        <translation>*** Error : </translation>
    </message>
    <message>
        <source>Erreur de communication avec le modem :</source>
        <translation>Communication error with the modem:</translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant l&apos;initialisation de la sonde ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before initialising the probe?</translation>
    </message>
    <message>
        <source>La date de la sonde n&apos;est pas une date correcte :</source>
        <translation>The probe&apos;s date is not a valid date:</translation>
    </message>
    <message>
        <source>L&apos;heure de la sonde n&apos;est pas une heure correcte :</source>
        <translation>The probe&apos;s time is not a valid time:</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas une valeur entière correcte (champ </source>
        <translation>&apos; is not a valid integer value (field </translation>
    </message>
    <message>
        <source>La période de mesure choisie est : </source>
        <translation>The chosen measurement period is: </translation>
    </message>
    <message>
        <source> minutes</source>
        <translation> minutes</translation>
    </message>
    <message>
        <source>Connexion à la sonde...</source>
        <translation>Connecting to the probe...</translation>
    </message>
    <message>
        <source>Effacement des paramètres...</source>
        <translation>Erasing the parameters...</translation>
    </message>
    <message>
        <source>Envoi des paramètres...</source>
        <translation>Sending the parameters...</translation>
    </message>
    <message>
        <source>Vérification...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>Header ok</source>
        <translation>Header ok</translation>
    </message>
    <message>
        <source>Effacement de la mémoire ..</source>
        <translation>Erasing the memory ..</translation>
    </message>
    <message>
        <source>Lancement acquisition...</source>
        <translation>Starting acquisition...</translation>
    </message>
    <message>
        <source>Déconnexion...</source>
        <translation>Disconnecting...</translation>
    </message>
    <message>
        <source>Attention. La période ne peut pas être nulle.</source>
        <translation>Warning. The period cannot be zero.</translation>
    </message>
    <message>
        <source>Toutes les données de la sonde seront effacées !
<byte value="xd"/>Voulez-vous continuer ?</source>
        <translation>All the data in the probe will be erased!
<byte value="xd"/>Do you want to continue?</translation>
    </message>
    <message>
        <source>Attention, la sonde sera accessible via GSM uniquement<byte value="xd"/>
durant les périodes programmées sur l&apos;onglet &quot;Option GSM&quot;</source>
        <translation>Warning, the probe will be reachable through GSM only<byte value="xd"/>
during the periods programmed on the &quot;GSM Option&quot; tab</translation>
    </message>
    <message>
        <source>Ecriture du header terminée.</source>
        <translation>Header written.</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du header</source>
        <translation>Header write error</translation>
    </message>
    <message>
        <source>Initialisation terminée.
<byte value="xd"/>Vous pouvez déconnecter la sonde.</source>
        <translation>Initialisation complete.
<byte value="xd"/>You can disconnect the probe.</translation>
    </message>
    <message>
        <source>Initialisation terminée.</source>
        <translation>Initialisation complete.</translation>
    </message>
    <message>
        <source>L&apos;effacement de la mémoire n&apos;a pas abouti : la sonde a cessé de répondre.
<byte value="xd"/>La sonde n&apos;a pas été lancée ; recommencez l&apos;initialisation.</source>
        <translation>The memory erase did not complete: the probe stopped answering.
<byte value="xd"/>The probe was not started; initialise it again.</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>contenu illisible</source>
        <translation>unreadable content</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier : c&apos;est un dossier</source>
        <translation>Cannot read the file: it is a folder</translation>
    </message>
    <message>
        <source>&apos; mesures de </source>
        <translation>&apos; measures of </translation>
    </message>
    <message>
        <source> minutes ne laissent pas de date de première mesure (entrée 45)</source>
        <translation> minutes leave no date for the first measure (entry 45)</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de mesures entre ces deux dates.</source>
        <translation>There are no measures between these two dates.</translation>
    </message>
    <message>
        <source>Le port de communication n&apos;a pas pu être ouvert :</source>
        <translation>The communication port could not be opened:</translation>
    </message>
    <message>
        <source>Le nombre de mesures de la sonde n&apos;est pas utilisable :</source>
        <translation>The probe&apos;s number of measures cannot be used:</translation>
    </message>
    <message>
        <source>&apos; (entrée 46 de l&apos;en-tête) doit être de 1 à 240 minutes pour placer les mesures manquantes</source>
        <translation>&apos; (header entry 46) must be 1 to 240 minutes to place the missing measures</translation>
    </message>
    <message>
        <source>La capture ne donne pas un fichier de mesures lisible : </source>
        <translation>The capture does not give a readable measurement file: </translation>
    </message>
    <message>
        <source>&apos; années après </source>
        <translation>&apos; years after </translation>
    </message>
    <message>
        <source> ne donnent pas une année correcte</source>
        <translation> do not give a valid year</translation>
    </message>
    <message>
        <source>La valeur &apos;</source>
        <translation>The value &apos;</translation>
    </message>
    <message>
        <source>&apos; (entrée </source>
        <translation>&apos; (entry </translation>
    </message>
    <message>
        <source> de l&apos;en-tête) et la mesure du </source>
        <translation> of the header) and the measure of </translation>
    </message>
    <message>
        <source> donnent une compensation du capteur que le calcul ne peut pas contenir</source>
        <translation> give a sensor compensation that the calculation cannot hold</translation>
    </message>
    <message>
        <source>Le fichier de configuration </source>
        <translation>The settings file </translation>
    </message>
    <message>
        <source> n&apos;a pas pu être lu : </source>
        <translation> could not be read: </translation>
    </message>
    <message>
        <source> n&apos;indique pas les capteurs des sondes de ce type (section SENSORS, clé </source>
        <translation> does not give the sensors of this probe type (section SENSORS, key </translation>
    </message>
    <message>
        <source>Le fichier ne contient aucune mesure à compléter.</source>
        <translation>The file holds no measure to continue.</translation>
    </message>
    <message>
        <source>La dernière mesure du fichier n&apos;a pas de numéro ou de date lisible.</source>
        <translation>The last measure of the file has no readable number or date.</translation>
    </message>
    <message>
        <source>La première mesure de la sonde est postérieure à la dernière mesure du fichier : la sonde a été initialisée depuis.</source>
        <translation>The probe&apos;s first measure is later than the last measure of the file: the probe has been initialised since.</translation>
    </message>
    <message>
        <source>L&apos;horloge de la sonde est antérieure à la dernière mesure du fichier.</source>
        <translation>The probe&apos;s clock is earlier than the last measure of the file.</translation>
    </message>
    <message>
        <source>Les numéros des mesures de la sonde ne font pas suite à ceux du fichier.</source>
        <translation>The probe&apos;s measure numbers do not follow on from those of the file.</translation>
    </message>
    <message>
        <source>La sonde n&apos;a pas de nouvelle mesure depuis la dernière mesure du fichier.</source>
        <translation>The probe has no new measure since the last measure of the file.</translation>
    </message>
    <message>
        <source>La sonde ne contient pas la dernière mesure du fichier.</source>
        <translation>The probe does not hold the last measure of the file.</translation>
    </message>
    <message>
        <source>Aucune mesure dans l&apos;intervalle demandé</source>
        <translation>No measure in the requested interval</translation>
    </message>
    <message>
        <source>Le fichier a été lu sur une autre sonde.</source>
        <translation>The file was read from another probe.</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>erreur de lecture</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>il contient un octet nul à la ligne </source>
        <translation>it holds a NUL byte on line </translation>
    </message>
    <message>
        <source>Fichier illisible : </source>
        <translation>Unreadable file: </translation>
    </message>
    <message>
        <source>La sonde ne peut pas recevoir 59 minutes : la période envoyée sera de 60 minutes.</source>
        <translation>The probe cannot receive 59 minutes: the period sent will be 60 minutes.</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du header : la sonde ne renvoie plus les octets envoyés, l&apos;envoi des paramètres a été interrompu.
<byte value="xd"/>Les paramètres de la sonde ont été effacés : ils doivent être écrits de nouveau.</source>
        <translation>Header write error: the probe no longer echoes the bytes sent, the sending of the parameters was stopped.
<byte value="xd"/>The probe&apos;s parameters have been erased: they must be written again.</translation>
    </message>
    <message>
        <source>Les paramètres de la sonde sont effacés ou incomplets ; ils doivent être écrits de nouveau. Entrées vides :</source>
        <translation>The probe&apos;s parameters are erased or incomplete; they must be written again. Empty entries:</translation>
    </message>
    <message>
        <source> (permise de 0 à 23)</source>
        <translation> (allowed from 0 to 23)</translation>
    </message>
    <message>
        <source>Le champ </source>
        <translation>The field </translation>
    </message>
    <message>
        <source> ne peut pas être vide</source>
        <translation> cannot be empty</translation>
    </message>
    <message>
        <source>Texte trop long pour le champ </source>
        <translation>Text too long for the field </translation>
    </message>
    <message>
        <source> caractères, </source>
        <translation> characters, </translation>
    </message>
    <message>
        <source> au plus</source>
        <translation> at most</translation>
    </message>
    <message>
        <source>Caractère de contrôle (code </source>
        <translation>Control character (code </translation>
    </message>
    <message>
        <source>, position </source>
        <translation>, position </translation>
    </message>
    <message>
        <source>) interdit dans le champ </source>
        <translation>) not allowed in the field </translation>
    </message>
    <message>
        <source>Horaire d&apos;occupation incorrect : &apos;</source>
        <translation>Wrong occupancy schedule: &apos;</translation>
    </message>
    <message>
        <source>n&apos;est pas un jour ni une suite de jours du lundi vers le dimanche (lu ma me je ve sa di, ou mo tu we th fr sa su)</source>
        <translation>is neither a day nor a range of days from Monday towards Sunday (mo tu we th fr sa su, or lu ma me je ve sa di)</translation>
    </message>
    <message>
        <source>n&apos;est pas une plage horaire hh:mm-hh:mm de 00:00 à 24:00, le début avant la fin</source>
        <translation>is not a range of hours hh:mm-hh:mm from 00:00 to 24:00, the start before the end</translation>
    </message>
    <message>
        <source>n&apos;a pas de plage horaire</source>
        <translation>has no range of hours</translation>
    </message>
    <message>
        <source>ne dit pas les jours</source>
        <translation>does not say the days</translation>
    </message>
    <message>
        <source>a une plage horaire vide</source>
        <translation>has an empty range of hours</translation>
    </message>
    <message>
        <source>L&apos;horaire d&apos;occupation est vide</source>
        <translation>The occupancy schedule is empty</translation>
    </message>
    <message>
        <source>Les valeurs de la mesure ne sont pas calculées</source>
        <translation>The values of the measurement are not calculated</translation>
    </message>
    <message>
        <source>Le début de la période est postérieur à sa fin</source>
        <translation>The start of the period is after its end</translation>
    </message>
    <message>
        <source>Le type de sonde n&apos;a aucune voie radon</source>
        <translation>The probe type has no radon channel</translation>
    </message>
    <message>
        <source>Aucune mesure dans la période</source>
        <translation>No measure in the period</translation>
    </message>
    <message>
        <source>lu-ve 08:00-18:00</source>
        <translation>mo-fr 08:00-18:00</translation>
    </message>
    <message>
        <source>Modem reply : </source>
        <translation>Modem reply : </translation>
    </message>
    <message>
        <source>*** Error : Connection lost (NO CARRIER) ***</source>
        <translation>*** Error : Connection lost (NO CARRIER) ***</translation>
    </message>
    <message>
        <source>*** Error : Connection lost (no reply) ***</source>
        <translation>*** Error : Connection lost (no reply) ***</translation>
    </message>
    <message>
        <source>Aucune communication n&apos;est établie avec la sonde.
<byte value="xd"/>Appelez-la d&apos;abord par Sonde, Connexion.</source>
        <translation>No call to the probe is established.
<byte value="xd"/>Call it first with Probe, Connection.</translation>
    </message>
    <message>
        <source>L&apos;archive </source>
        <translation>The archive </translation>
    </message>
    <message>
        <source> est occupée par un autre poste depuis plus de </source>
        <translation> has been busy with another computer for more than </translation>
    </message>
    <message>
        <source> n&apos;a pas pu </source>
        <translation> could not </translation>
    </message>
    <message>
        <source>commencer l&apos;ajout</source>
        <translation>start the addition</translation>
    </message>
    <message>
        <source>être lue</source>
        <translation>be read</translation>
    </message>
    <message>
        <source>enregistrer l&apos;ajout</source>
        <translation>record the addition</translation>
    </message>
    <message>
        <source> ne peut pas être ouverte : le pilote </source>
        <translation> cannot be opened: the driver </translation>
    </message>
    <message>
        <source> de Qt SQL n&apos;est pas installé (paquet </source>
        <translation> of Qt SQL is not installed (package </translation>
    </message>
    <message>
        <source> ne peut pas être ouverte : le dossier </source>
        <translation> cannot be opened: the folder </translation>
    </message>
    <message>
        <source> n&apos;existe pas</source>
        <translation> does not exist</translation>
    </message>
    <message>
        <source>être ouverte</source>
        <translation>be opened</translation>
    </message>
    <message>
        <source> n&apos;est pas une archive de mesures : sa version de schéma est illisible</source>
        <translation> is not a measurement archive: its schema version cannot be read</translation>
    </message>
    <message>
        <source> a un schéma de version </source>
        <translation> has a schema of version </translation>
    </message>
    <message>
        <source>, plus récent que celui que connaît ce programme (version </source>
        <translation>, newer than the one this program knows (version </translation>
    </message>
    <message>
        <source>) : mettez Talvex 2 à jour pour l&apos;utiliser</source>
        <translation>): update Talvex 2 to use it</translation>
    </message>
    <message>
        <source>être créée</source>
        <translation>be created</translation>
    </message>
    <message>
        <source> n&apos;est pas une archive de mesures : la base contient déjà d&apos;autres tables (</source>
        <translation> is not a measurement archive: the database already holds other tables (</translation>
    </message>
    <message>
        <source>préparer l&apos;ajout</source>
        <translation>prepare the addition</translation>
    </message>
    <message>
        <source>ajouter </source>
        <translation>add </translation>
    </message>
    <message>
        <source> ne contient pas de lecture </source>
        <translation> holds no reading </translation>
    </message>
    <message>
        <source>L&apos;archive ne contient aucune mesure de la sonde </source>
        <translation>The archive holds no measure of probe </translation>
    </message>
    <message>
        <source> dans cette période</source>
        <translation> in this period</translation>
    </message>
    <message>
        <source>
  entrée </source>
        <translation>
  entry </translation>
    </message>
    <message>
        <source> lecture </source>
        <translation> reading </translation>
    </message>
    <message>
        <source>Les mesures de la sonde </source>
        <translation>The measures of probe </translation>
    </message>
    <message>
        <source> de cette période viennent des lectures </source>
        <translation> in this period come from readings </translation>
    </message>
    <message>
        <source>, dont les entrées d&apos;étalonnage diffèrent : un seul en-tête ne peut pas les décrire. Exportez séparément les périodes de chaque étalonnage.</source>
        <translation>, whose calibration entries differ: one header cannot describe them. Export the period of each calibration separately.</translation>
    </message>
    <message>
        <source>L&apos;adresse de l&apos;archive « </source>
        <translation>The archive address « </translation>
    </message>
    <message>
        <source> » n&apos;est pas correcte : </source>
        <translation> » is not correct: </translation>
    </message>
    <message>
        <source>. Formes acceptées : vide (le fichier archive.sqlite du dossier d&apos;installation), sqlite:FICHIER, postgresql://[utilisateur@]serveur[:port]/base</source>
        <translation>. Accepted forms: empty (the file archive.sqlite of the installation folder), sqlite:FILE, postgresql://[user@]host[:port]/database</translation>
    </message>
    <message>
        <source>le nom du fichier manque</source>
        <translation>the file name is missing</translation>
    </message>
    <message>
        <source>elle ne commence ni par sqlite: ni par postgresql://</source>
        <translation>it starts with neither sqlite: nor postgresql://</translation>
    </message>
    <message>
        <source>le nom de la base manque</source>
        <translation>the database name is missing</translation>
    </message>
    <message>
        <source>seuls l&apos;utilisateur, le serveur, le port et la base y sont admis</source>
        <translation>only the user, the host, the port and the database are allowed in it</translation>
    </message>
    <message>
        <source> » contient un mot de passe : il n&apos;est jamais lu d&apos;une adresse ni de Talvex2.ini. Donnez-le à PostgreSQL par le fichier ~/.pgpass (ou celui que nomme PGPASSFILE), ou par la variable PGPASSWORD</source>
        <translation> » holds a password: it is never read from an address nor from Talvex2.ini. Give it to PostgreSQL in the file ~/.pgpass (or the one PGPASSFILE names), or in the variable PGPASSWORD</translation>
    </message>
    <message>
        <source>le nom d&apos;utilisateur n&apos;est pas lisible</source>
        <translation>the user name cannot be read</translation>
    </message>
    <message>
        <source>le serveur n&apos;est pas lisible</source>
        <translation>the host cannot be read</translation>
    </message>
    <message>
        <source>le port doit être un nombre de 1 à 65535</source>
        <translation>the port must be a number from 1 to 65535</translation>
    </message>
    <message>
        <source>lecture complète</source>
        <translation>complete reading</translation>
    </message>
    <message>
        <source>lecture partielle</source>
        <translation>partial reading</translation>
    </message>
    <message>
        <source>lecture à la suite d&apos;un fichier</source>
        <translation>reading since a file</translation>
    </message>
    <message>
        <source>Le fichier </source>
        <translation>The file </translation>
    </message>
    <message>
        <source> a trop de lignes réparées par le chargement pour être archivé</source>
        <translation> has too many lines repaired by the loading to be archived</translation>
    </message>
    <message>
        <source> (câble)</source>
        <translation> (cable)</translation>
    </message>
    <message>
        <source> n&apos;indique pas le numéro de sonde (entrée 1 de l&apos;en-tête) : ses mesures ne peuvent être rangées sous aucune sonde</source>
        <translation> gives no probe number (header entry 1): its measures cannot be filed under any probe</translation>
    </message>
    <message>
        <source>maintenance dépassée</source>
        <translation>maintenance overdue</translation>
    </message>
    <message>
        <source>Attention : </source>
        <translation>Warning: </translation>
    </message>
    <message>
        <source> point(s) à zéro placé(s) au chargement entrent dans les moyennes.</source>
        <translation> zero point(s) placed on loading enter the means.</translation>
    </message>
    <message>
        <source>La lecture des mesures a été interrompue : l&apos;appel GSM a été coupé.
<byte value="xd"/>Rappelez la sonde, puis recommencez la lecture.</source>
        <translation>The reading of the measures was interrupted: the GSM call was cut off.
<byte value="xd"/>Call the probe again, then read again.</translation>
    </message>
    <message>
        <source>Les formats régionaux ont été modifiés.
<byte value="xd"/>Relancer Talvex 2 pour prendre en compte ces modifications.</source>
        <translation>The regional formats have been changed.
<byte value="xd"/>Start Talvex 2 again to take these changes into account.</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier : ce n&apos;est pas un fichier ordinaire</source>
        <translation>Cannot read the file: it is not a regular file</translation>
    </message>
    <message>
        <source>Erreur de lecture du fichier : </source>
        <translation>Error while reading the file: </translation>
    </message>
    <message>
        <source>humidité</source>
        <translation>humidity</translation>
    </message>
    <message>
        <source>radon 1</source>
        <translation>radon 1</translation>
    </message>
    <message>
        <source>radon 2</source>
        <translation>radon 2</translation>
    </message>
    <message>
        <source>radon 3</source>
        <translation>radon 3</translation>
    </message>
    <message>
        <source>pluviométrie</source>
        <translation>rainfall</translation>
    </message>
    <message>
        <source> n&apos;est pas un entier utilisable (de 0 à </source>
        <translation> is not a usable integer (0 to </translation>
    </message>
    <message>
        <source>Fichier illisible : le fichier est vide</source>
        <translation>Unreadable file: the file is empty</translation>
    </message>
    <message>
        <source>Fichier illisible : l&apos;en-tête ne contient aucune entrée</source>
        <translation>Unreadable file: the header holds no entry</translation>
    </message>
    <message>
        <source>Fichier illisible : l&apos;en-tête s&apos;arrête à l&apos;entrée </source>
        <translation>Unreadable file: the header stops at entry </translation>
    </message>
    <message>
        <source>Fichier illisible : il contient un octet nul à la ligne </source>
        <translation>Unreadable file: it holds a NUL byte on line </translation>
    </message>
    <message>
        <source>Fichier illisible : la ligne </source>
        <translation>Unreadable file: line </translation>
    </message>
    <message>
        <source> de l&apos;en-tête a plus de </source>
        <translation> of the header has more than </translation>
    </message>
    <message>
        <source> caractères</source>
        <translation> characters</translation>
    </message>
    <message>
        <source> et </source>
        <translation> and </translation>
    </message>
    <message>
        <source>Les coefficients de l&apos;en-tête et la mesure du </source>
        <translation>The header&apos;s coefficients and the measure of </translation>
    </message>
    <message>
        <source> donnent une valeur de </source>
        <translation> give a value of </translation>
    </message>
    <message>
        <source> que le calcul ne peut pas contenir</source>
        <translation> that the calculation cannot hold</translation>
    </message>
    <message>
        <source>La moyenne ou la limite de détection de </source>
        <translation>The mean or the detection limit of </translation>
    </message>
    <message>
        <source> dépasse ce que le calcul peut contenir (coefficient et bruit de fond, entrées </source>
        <translation> exceeds what the calculation can hold (coefficient and background, entries </translation>
    </message>
    <message>
        <source>La moyenne de Radon </source>
        <translation>The mean of Radon </translation>
    </message>
    <message>
        <source> dépasse ce que le calcul peut contenir</source>
        <translation> exceeds what the calculation can hold</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier : c&apos;est un dossier</source>
        <translation>Cannot create the file: it is a folder</translation>
    </message>
    <message>
        <source>c&apos;est un périphérique, pas un fichier ordinaire</source>
        <translation>it is a device, not a regular file</translation>
    </message>
    <message>
        <source>c&apos;est un tube nommé (FIFO), pas un fichier ordinaire</source>
        <translation>it is a named pipe (FIFO), not a regular file</translation>
    </message>
    <message>
        <source>c&apos;est une socket, pas un fichier ordinaire</source>
        <translation>it is a socket, not a regular file</translation>
    </message>
    <message>
        <source>la connexion à l&apos;archive a été perdue</source>
        <translation>the connection to the archive was lost</translation>
    </message>
    <message>
        <source> s : réessayez plus tard</source>
        <translation> s: try again later</translation>
    </message>
    <message>
        <source> n&apos;est pas une archive de mesures</source>
        <translation> is not a measurement archive</translation>
    </message>
    <message>
        <source> ne peut pas être ouverte</source>
        <translation> cannot be opened</translation>
    </message>
    <message>
        <source> n&apos;est pas une archive de mesures : le fichier est vide</source>
        <translation> is not a measurement archive: the file is empty</translation>
    </message>
    <message>
        <source> n&apos;a pas pu être créée</source>
        <translation> could not be created</translation>
    </message>
    <message>
        <source> n&apos;a pas pu être créée : son journal n&apos;a pas pu être vidé</source>
        <translation> could not be created: its journal could not be emptied</translation>
    </message>
    <message>
        <source> n&apos;est pas une archive de mesures : la base ne contient pas ses tables</source>
        <translation> is not a measurement archive: the database does not hold its tables</translation>
    </message>
    <message>
        <source>Le fichier de sortie </source>
        <translation>The output file </translation>
    </message>
    <message>
        <source> est un fichier de l&apos;archive </source>
        <translation> is a file of the archive </translation>
    </message>
    <message>
        <source> : il n&apos;est pas remplacé</source>
        <translation> and is not replaced</translation>
    </message>
    <message>
        <source>Les comptages bruts de la mesure ne sont pas chargés</source>
        <translation>The raw counts of the measurement are not loaded</translation>
    </message>
    <message>
        <source>Aucune voie radon de la sonde n&apos;est étalonnée : il n&apos;y a aucun résultat</source>
        <translation>No radon channel of the probe is calibrated: there is no result</translation>
    </message>
    <message>
        <source>L&apos;incertitude de la moyenne de Radon </source>
        <translation>The uncertainty of the mean of Radon </translation>
    </message>
    <message>
        <source> dépasse ce que le calcul peut contenir (coefficient, bruit de fond, période et facteur d&apos;humidité de l&apos;en-tête)</source>
        <translation> exceeds what the calculation can hold (coefficient, background, period and humidity factor of the header)</translation>
    </message>
    <message>
        <source>&apos; n&apos;est pas un nombre supérieur ou égal à 0 (section </source>
        <translation>&apos; is not a number of 0 or more (section </translation>
    </message>
    <message>
        <source>, clé </source>
        <translation>, key </translation>
    </message>
    <message>
        <source>Radon </source>
        <translation>Radon </translation>
    </message>
    <message>
        <source> : voie non étalonnée, aucun résultat.</source>
        <translation> channel not calibrated, no result.</translation>
    </message>
    <message>
        <source>Maintenance de la sonde dépassée depuis </source>
        <translation>Probe maintenance overdue since </translation>
    </message>
    <message>
        <source> : le résultat est à confirmer.</source>
        <translation> – the result is to be confirmed.</translation>
    </message>
    <message>
        <source>démarrée le </source>
        <translation>started on </translation>
    </message>
    <message>
        <source>au départ illisible (entrées 49 à 53 « </source>
        <translation>with an unreadable start (entries 49 to 53 « </translation>
    </message>
    <message>
        <source>, période </source>
        <translation>, period </translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>, période « </source>
        <translation>, period « </translation>
    </message>
    <message>
        <source> de l&apos;acquisition </source>
        <translation> of the acquisition </translation>
    </message>
    <message>
        <source> reprennent leur numérotation : la mesure </source>
        <translation> start their numbering again: measure </translation>
    </message>
    <message>
        <source> est datée du </source>
        <translation> is dated </translation>
    </message>
    <message>
        <source> et du </source>
        <translation> and </translation>
    </message>
    <message>
        <source>. La sonde a été relancée sans que son en-tête le dise : exportez séparément la période de chaque lancement.</source>
        <translation>. The probe was restarted without its header saying so: export the period of each start separately.</translation>
    </message>
    <message>
        <source>
  acquisition </source>
        <translation>
  acquisition </translation>
    </message>
    <message>
        <source> : mesures du </source>
        <translation> – measures from </translation>
    </message>
    <message>
        <source> au </source>
        <translation> to </translation>
    </message>
    <message>
        <source> de cette période viennent de </source>
        <translation> of this period come from </translation>
    </message>
    <message>
        <source> acquisitions, chacune numérotée depuis 1 : un seul fichier ne peut pas les tenir sans rompre sa numérotation. Exportez-les dans un dossier, un fichier par acquisition, ou exportez la période d&apos;une seule.</source>
        <translation> acquisitions, each numbered from 1: one file cannot hold them without breaking its numbering. Export them into a folder, one file per acquisition, or export the period of only one.</translation>
    </message>
    <message>
        <source>être mise à jour</source>
        <translation>be upgraded</translation>
    </message>
    <message>
        <source>la lecture </source>
        <translation>reading </translation>
    </message>
    <message>
        <source> ne se charge plus
</source>
        <translation> no longer loads
</translation>
    </message>
    <message>
        <source>La campagne n&apos;a pas de sonde</source>
        <translation>The campaign has no probe</translation>
    </message>
    <message>
        <source>La campagne n&apos;a pas de client</source>
        <translation>The campaign has no client</translation>
    </message>
    <message>
        <source>La campagne n&apos;a pas de pièce</source>
        <translation>The campaign has no room</translation>
    </message>
    <message>
        <source>Le niveau de référence est un nombre de Bq/m³ supérieur à 0</source>
        <translation>The reference level is a number of Bq/m³ above 0</translation>
    </message>
    <message>
        <source> ne contient pas de campagne </source>
        <translation> holds no campaign </translation>
    </message>
    <message>
        <source>enregistrer la campagne</source>
        <translation>record the campaign</translation>
    </message>
    <message>
        <source>modifier la campagne</source>
        <translation>change the campaign</translation>
    </message>
    <message>
        <source>attribuer un numéro de rapport</source>
        <translation>issue a report number</translation>
    </message>
    <message>
        <source>enregistrer le numéro du rapport</source>
        <translation>record the report number</translation>
    </message>
    <message>
        <source>retirer le numéro du rapport</source>
        <translation>withdraw the report number</translation>
    </message>
    <message>
        <source>envoi interrompu</source>
        <translation>sending interrupted</translation>
    </message>
    <message>
        <source>uid </source>
        <translation>uid </translation>
    </message>
    <message>
        <source>retirer la lecture </source>
        <translation>retire reading </translation>
    </message>
    <message>
        <source>La lecture </source>
        <translation>Reading </translation>
    </message>
    <message>
        <source> a déjà été retirée le </source>
        <translation> was already retired on </translation>
    </message>
    <message>
        <source> par </source>
        <translation> by </translation>
    </message>
    <message>
        <source>password authentication failed</source>
        <translation>password authentication failed</translation>
    </message>
    <message>
        <source>no password supplied</source>
        <translation>no password supplied</translation>
    </message>
    <message>
        <source>authentication failed</source>
        <translation>authentication failed</translation>
    </message>
    <message>
        <source> : le serveur refuse cet utilisateur ou son mot de passe</source>
        <translation> – the server refuses this user or its password</translation>
    </message>
    <message>
        <source>database &quot;</source>
        <translation>database &quot;</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <source> : cette base n&apos;existe pas sur le serveur</source>
        <translation> – this database does not exist on the server</translation>
    </message>
    <message>
        <source>role &quot;</source>
        <translation>role &quot;</translation>
    </message>
    <message>
        <source> : cet utilisateur n&apos;existe pas sur le serveur</source>
        <translation> – this user does not exist on the server</translation>
    </message>
    <message>
        <source>could not translate host name</source>
        <translation>could not translate host name</translation>
    </message>
    <message>
        <source> : le nom du serveur est inconnu</source>
        <translation> – the server&apos;s name is unknown</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>timeout expired</source>
        <translation>timeout expired</translation>
    </message>
    <message>
        <source>No route to host</source>
        <translation>No route to host</translation>
    </message>
    <message>
        <source>could not connect</source>
        <translation>could not connect</translation>
    </message>
    <message>
        <source> : le serveur ne répond pas (arrêté, ou injoignable d&apos;ici)</source>
        <translation> – the server does not answer (stopped, or out of reach from here)</translation>
    </message>
</context>
<context>
    <name>talvex::CampaignDialog</name>
    <message>
        <source>Sonde</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>au</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Adresse du client</source>
        <translation>Client&apos;s address</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Bâtiment</source>
        <translation>Building</translation>
    </message>
    <message>
        <source>Étage</source>
        <translation>Floor</translation>
    </message>
    <message>
        <source>Pièce</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>Opérateur</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Conditions observées</source>
        <translation>Observed conditions</translation>
    </message>
    <message>
        <source>Niveau de référence (Bq/m³)</source>
        <translation>Reference level (Bq/m³)</translation>
    </message>
    <message>
        <source>Horaire d&apos;occupation</source>
        <translation>Occupancy schedule</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date correcte</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>Le niveau de référence est un nombre de Bq/m³ supérieur à 0</source>
        <translation>The reference level is a number of Bq/m³ above 0</translation>
    </message>
</context>
<context>
    <name>talvex::CampaignsTab</name>
    <message>
        <source>Nouvelle campagne</source>
        <translation>New campaign</translation>
    </message>
    <message>
        <source>Campagne %1</source>
        <translation>Campaign %1</translation>
    </message>
    <message>
        <source>Rapport de mesure</source>
        <translation>Measurement report</translation>
    </message>
    <message>
        <source>Document PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Tous les clients</source>
        <translation>All clients</translation>
    </message>
    <message>
        <source>Campagne</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Sonde</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Au</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Bâtiment</source>
        <translation>Building</translation>
    </message>
    <message>
        <source>Étage</source>
        <translation>Floor</translation>
    </message>
    <message>
        <source>Pièce</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>Opérateur</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Niveau de référence</source>
        <translation>Reference level</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Nouvelle campagne…</source>
        <translation>New campaign…</translation>
    </message>
    <message>
        <source>Modifier…</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>Rapport…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>campagne-%1-rapport.pdf</source>
        <translation>campaign-%1-report.pdf</translation>
    </message>
    <message>
        <source>Rapport n° %1, version %2, enregistré : %3</source>
        <translation>Report no. %1, version %2, saved: %3</translation>
    </message>
    <message>
        <source>Rapport n° %1 enregistré : %2</source>
        <translation>Report no. %1 saved: %2</translation>
    </message>
</context>
<context>
    <name>talvex::ChartArea</name>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Chocs</source>
        <translation>Shocks</translation>
    </message>
    <message>
        <source>La valeur minimum est supérieure à la valeur maximum...</source>
        <translation>The minimum value is greater than the maximum value...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date et heure correcte</source>
        <translation>&apos;%1&apos; is not a valid date and time</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur en virgule flottante correcte</source>
        <translation>&apos;%1&apos; is not a valid floating point value</translation>
    </message>
</context>
<context>
    <name>talvex::ConcentrationChart</name>
    <message>
        <source>Radon %1</source>
        <translation>Radon %1</translation>
    </message>
    <message>
        <source>Bq/m³</source>
        <translation>Bq/m³</translation>
    </message>
    <message>
        <source>Niveau de référence (%1)</source>
        <translation>Reference level (%1)</translation>
    </message>
</context>
<context>
    <name>talvex::ExposureInputs</name>
    <message>
        <source>Début :</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Fin :</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Horaire d&apos;occupation :</source>
        <translation>Occupancy schedule:</translation>
    </message>
    <message>
        <source>Jours et heures de présence, par exemple « lu-ve 08:00-12:00,13:30-17:30; sa 09:00-12:00 » (lu ma me je ve sa di)</source>
        <translation>Days and hours of presence, for example &quot;mo-fr 08:00-12:00,13:30-17:30; sa 09:00-12:00&quot; (mo tu we th fr sa su)</translation>
    </message>
    <message>
        <source>Niveau de référence (Bq/m³) :</source>
        <translation>Reference level (Bq/m³):</translation>
    </message>
    <message>
        <source>Le niveau de référence doit être un nombre de Bq/m³ supérieur à 0</source>
        <translation>The reference level must be a number of Bq/m³ above 0</translation>
    </message>
</context>
<context>
    <name>talvex::PrintCommand</name>
    <message>
        <source>Impression impossible : l&apos;imprimante n&apos;a pas accepté le document</source>
        <translation>Cannot print: the printer did not accept the document</translation>
    </message>
    <message>
        <source>Impression impossible : le fichier %1 n&apos;a pas pu être écrit</source>
        <translation>Cannot print: the file %1 could not be written</translation>
    </message>
    <message>
        <source>Impression impossible : le document n&apos;a pas pu être terminé</source>
        <translation>Cannot print: the document could not be finished</translation>
    </message>
    <message>
        <source>Lieu : </source>
        <translation>Place: </translation>
    </message>
    <message>
        <source>Type de sonde : </source>
        <translation>Probe type: </translation>
    </message>
    <message>
        <source>               N° Sonde : </source>
        <translation>               Probe No.: </translation>
    </message>
    <message>
        <source>               Période (mn) : </source>
        <translation>               Period (min): </translation>
    </message>
    <message>
        <source>            Cumul : </source>
        <translation>            Summed: </translation>
    </message>
    <message>
        <source>     Lissage = </source>
        <translation>     Smoothing = </translation>
    </message>
    <message>
        <source>Impression impossible : la courbe %1 n&apos;a pas pu être dessinée</source>
        <translation>Cannot print: the chart %1 could not be drawn</translation>
    </message>
</context>
<context>
    <name>talvex::ProfileChart</name>
    <message>
        <source>Heure</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>Bq/m³</source>
        <translation>Bq/m³</translation>
    </message>
    <message>
        <source>Semaine</source>
        <translation>Weekdays</translation>
    </message>
    <message>
        <source>Week-end</source>
        <translation>Weekend</translation>
    </message>
    <message>
        <source>Niveau de référence (%1)</source>
        <translation>Reference level (%1)</translation>
    </message>
</context>
<context>
    <name>talvex::RecentFilesMenu</name>
    <message>
        <source>Le fichier %1 n&apos;existe plus.
<byte value="xd"/>Il est retiré de la liste des fichiers récents.</source>
        <translation>The file %1 no longer exists.
<byte value="xd"/>It is removed from the recent files list.</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Activite</name>
    <message>
        <source>Activité Volumique</source>
        <translation>Volumetric Activity</translation>
    </message>
    <message>
        <source> Calcul de l&apos;activité volumique </source>
        <translation> Volumetric activity calculation </translation>
    </message>
    <message>
        <source>Début :</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Fin :</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>Intervalle de temps :</source>
        <translation>Time interval:</translation>
    </message>
    <message>
        <source>   Radon %1   </source>
        <translation>   Radon %1   </translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Sd</source>
        <translation>DL</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>L&apos;intervalle sélectionné est inférieur à 1 heure</source>
        <translation>The selected interval is shorter than 1 hour</translation>
    </message>
    <message>
        <source>&lt; Sd</source>
        <translation>&lt; DL</translation>
    </message>
    <message>
        <source>Aucune mesure</source>
        <translation>No measure</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Admin</name>
    <message>
        <source>Talvex 2</source>
        <translation>Talvex 2</translation>
    </message>
    <message>
        <source>MAINTENANCE ET GESTION D&apos;ACCES </source>
        <translation>MAINTENANCE AND ACCESS MANAGEMENT </translation>
    </message>
    <message>
        <source>Créer un mot de passe temporaire à partir d&apos;une date limite de validité :</source>
        <translation>Create a temporary password from an expiry date:</translation>
    </message>
    <message>
        <source>Tester un mot de passe :</source>
        <translation>Test a password:</translation>
    </message>
    <message>
        <source>Autoriser les fonctions Maintenance sans entrer de mot de passe</source>
        <translation>Allow the Maintenance functions without entering a password</translation>
    </message>
    <message>
        <source>Date limite de validité du mot de passe</source>
        <translation>Expiry date of the password</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Apropos</name>
    <message>
        <source>Lecture, calcul et affichage des mesures des sondes radon.

Lit les sondes par câble RS232 ou par modem GSM, calcule l&apos;activité volumique du radon, la température, la pression, l&apos;humidité, la pluviométrie et la tension pile, et trace les courbes.

Orvane</source>
        <translation>Reading, calculation and display of radon probe measures.

Reads the probes over an RS232 cable or a GSM modem, calculates the radon volumetric activity, the temperature, the pressure, the humidity, the rainfall and the battery voltage, and draws the curves.

Orvane</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Archive</name>
    <message>
        <source>Ajouter des fichiers à l&apos;archive</source>
        <translation>Add files to the archive</translation>
    </message>
    <message>
        <source>Exporter</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Sondes</source>
        <translation>Probes</translation>
    </message>
    <message>
        <source>Lectures de la sonde choisie</source>
        <translation>Readings of the selected probe</translation>
    </message>
    <message>
        <source>Sonde</source>
        <translation>Probe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Lectures</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Première mesure</source>
        <translation>First measure</translation>
    </message>
    <message>
        <source>Dernière mesure</source>
        <translation>Last measure</translation>
    </message>
    <message>
        <source>Pile (V)</source>
        <translation>Battery (V)</translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation>Last maintenance</translation>
    </message>
    <message>
        <source>Prochaine maintenance</source>
        <translation>Next maintenance</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Origine</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Archivée le</source>
        <translation>Archived on</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Nouvelles</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Déjà archivées</source>
        <translation>Already archived</translation>
    </message>
    <message>
        <source>Conflits</source>
        <translation>Conflicts</translation>
    </message>
    <message>
        <source>Lignes réparées</source>
        <translation>Repaired lines</translation>
    </message>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Exporter…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Ajouter des fichiers…</source>
        <translation>Add files…</translation>
    </message>
    <message>
        <source>Archiver chaque lecture</source>
        <translation>Archive every reading</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Archive : %1</source>
        <translation>Archive: %1</translation>
    </message>
    <message>
        <source>Archive, lecture %1 (sonde %2)</source>
        <translation>Archive, reading %1 (probe %2)</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>au</source>
        <translation>to</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date correcte (jj/mm/aaaa hh:mm:ss)</source>
        <translation>&apos;%1&apos; is not a correct date (dd/mm/yyyy hh:mm:ss)</translation>
    </message>
    <message>
        <source>%1 mesures de la sonde %2 écrites dans %3.</source>
        <translation>%1 measures of probe %2 written to %3.</translation>
    </message>
    <message>
        <source>Ajout des fichiers à l&apos;archive</source>
        <translation>Adding the files to the archive</translation>
    </message>
    <message>
        <source>Ajout de %1</source>
        <translation>Adding %1</translation>
    </message>
    <message>
        <source>%1 : déjà archivé (lecture %2)</source>
        <translation>%1: already archived (reading %2)</translation>
    </message>
    <message>
        <source>%1 : lecture %2, sonde %3, %4 nouvelles mesures, %5 déjà archivées</source>
        <translation>%1: reading %2, probe %3, %4 new measures, %5 already archived</translation>
    </message>
    <message>
        <source>, %1 conflits (les lignes archivées sont gardées)</source>
        <translation>, %1 conflicts (the archived lines are kept)</translation>
    </message>
    <message>
        <source>%1 refusé : %2</source>
        <translation>%1 refused: %2</translation>
    </message>
    <message>
        <source>la lecture de la sonde</source>
        <translation>the probe reading</translation>
    </message>
    <message>
        <source>La lecture a été archivée (lecture %1), mais %2 de ses mesures diffèrent de celles que l&apos;archive tenait déjà : les deux lignes sont gardées.</source>
        <translation>The reading was archived (reading %1), but %2 of its measures differ from those the archive already held: both lines are kept.</translation>
    </message>
    <message>
        <source>Lecture déjà archivée (lecture %1)</source>
        <translation>Reading already archived (reading %1)</translation>
    </message>
    <message>
        <source>Lecture archivée (lecture %1, %2 nouvelles mesures)</source>
        <translation>Reading archived (reading %1, %2 new measures)</translation>
    </message>
    <message>
        <source>La lecture n&apos;a pas pu être archivée : %1
<byte value="xd"/>Elle reste affichée et peut être enregistrée.</source>
        <translation>The reading could not be archived: %1
<byte value="xd"/>It stays shown and can be saved.</translation>
    </message>
    <message>
        <source>Les mesures de cette période viennent de %1 acquisitions : dossier de leurs fichiers</source>
        <translation>The measures of this period come from %1 acquisitions: folder for their files</translation>
    </message>
    <message>
        <source>, 1 conflit (la ligne archivée est gardée)</source>
        <translation>, 1 conflict (the archived line is kept)</translation>
    </message>
    <message>
        <source>Sondes et lectures</source>
        <translation>Probes and readings</translation>
    </message>
    <message>
        <source>Retirer…</source>
        <translation>Retire…</translation>
    </message>
    <message>
        <source>Conflits de la lecture choisie</source>
        <translation>Conflicts of the selected reading</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Instant</translation>
    </message>
    <message>
        <source>Ligne archivée</source>
        <translation>Archived line</translation>
    </message>
    <message>
        <source>Autre ligne</source>
        <translation>Other line</translation>
    </message>
    <message>
        <source>La lecture n&apos;a pas pu être archivée : %1.
<byte value="xd"/>Elle n&apos;a pas pu être gardée en attente non plus (%2) : elle reste affichée, enregistrez-la.</source>
        <translation>The reading could not be archived: %1.
<byte value="xd"/>It could not be kept waiting either (%2): it stays on screen, save it.</translation>
    </message>
    <message>
        <source>La lecture n&apos;a pas pu être archivée : %1.
<byte value="xd"/>Elle est gardée en attente et sera archivée au prochain démarrage ou après la prochaine lecture archivée ; elle reste affichée et peut être enregistrée.</source>
        <translation>The reading could not be archived: %1.
<byte value="xd"/>It is kept waiting and will be archived at the next start or after the next reading archived; it stays on screen and can be saved.</translation>
    </message>
    <message>
        <source>1 lecture en attente d&apos;archivage</source>
        <translation>1 reading waiting to be archived</translation>
    </message>
    <message>
        <source>%1 lectures en attente d&apos;archivage</source>
        <translation>%1 readings waiting to be archived</translation>
    </message>
    <message>
        <source>Conflits de la lecture choisie : %1</source>
        <translation>Conflicts of the selected reading: %1</translation>
    </message>
    <message>
        <source>Retirer la lecture %1 de la sonde %2 ?
<byte value="xd"/>Elle ne comptera plus dans les listes ni dans les exports ; ses octets restent dans l&apos;archive.</source>
        <translation>Retire reading %1 of probe %2?
<byte value="xd"/>It will no longer count in the lists or the exports; its bytes stay in the archive.</translation>
    </message>
    <message>
        <source>Campagnes</source>
        <translation>Campaigns</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Conversion</name>
    <message>
        <source>Ajouter un fichier à convertir </source>
        <translation>Add a file to convert </translation>
    </message>
    <message>
        <source>Répertoire de destination :</source>
        <translation>Destination folder:</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Générer un fichier .txt (Valeurs brutes)</source>
        <translation>Generate a .txt file (Raw values)</translation>
    </message>
    <message>
        <source>Générer un fichier .xls (Valeurs calculées)</source>
        <translation>Generate a .xls file (Calculated values)</translation>
    </message>
    <message>
        <source>Convertir</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Conversion terminée</source>
        <translation>Conversion finished</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Convert</name>
    <message>
        <source>Convertir le fichier bm2  :</source>
        <translation>Convert the bm2 file  :</translation>
    </message>
    <message>
        <source>Fichier Excel (*.xls)</source>
        <translation>Excel file (*.xls)</translation>
    </message>
    <message>
        <source>Fichier Texte (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Convertir</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Conversion en valeurs calculées</source>
        <translation>Conversion to calculated values</translation>
    </message>
    <message>
        <source>En un fichier .xls</source>
        <translation>Into a .xls file</translation>
    </message>
    <message>
        <source>Conversion en valeurs brutes</source>
        <translation>Conversion to raw values</translation>
    </message>
    <message>
        <source>En un fichier .txt</source>
        <translation>Into a .txt file</translation>
    </message>
    <message>
        <source>Conversion terminée</source>
        <translation>Conversion finished</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_DeviceList</name>
    <message>
        <source>Ajout d&apos;un élément</source>
        <translation>Add an item</translation>
    </message>
    <message>
        <source>Modification d&apos;un élément</source>
        <translation>Modify an item</translation>
    </message>
    <message>
        <source>Nom :</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Numéro de téléphone :</source>
        <translation>Telephone number:</translation>
    </message>
    <message>
        <source>Commentaires :</source>
        <translation>Comments:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Directory</name>
    <message>
        <source>Répertoire Par Défaut</source>
        <translation>Default Directory</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ANNULER</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Display</name>
    <message>
        <source>Affichage</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Fenêtre %1</source>
        <translation>Window %1</translation>
    </message>
    <message>
        <source>Courbe 1</source>
        <translation>Curve 1</translation>
    </message>
    <message>
        <source>Courbe 2</source>
        <translation>Curve 2</translation>
    </message>
    <message>
        <source>Lissage</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Afficher les contrôles</source>
        <translation>Show the control data</translation>
    </message>
    <message>
        <source>Données de contrôle 1</source>
        <translation>Control data 1</translation>
    </message>
    <message>
        <source>Données de contrôle 2</source>
        <translation>Control data 2</translation>
    </message>
    <message>
        <source>Tout</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Sélection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Nombre d&apos;acquisitions sommées</source>
        <translation>Number of summed acquisitions</translation>
    </message>
    <message>
        <source>Filtrage GSM</source>
        <translation>GSM filtering</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date correcte</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
    <message>
        <source>Positionnement des fenêtres des graphes en cours...</source>
        <translation>Placing the chart windows...</translation>
    </message>
    <message>
        <source>Lissage et affichage des courbes en cours...</source>
        <translation>Smoothing and drawing the curves...</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Echelle</name>
    <message>
        <source>Echelle</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Export</name>
    <message>
        <source>Fichier Texte (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Exporter l&apos;intervalle affiché</source>
        <translation>Export displayed range</translation>
    </message>
    <message>
        <source>Valeurs calculées</source>
        <translation>Calculated values</translation>
    </message>
    <message>
        <source>Valeurs brutes</source>
        <translation>Raw values</translation>
    </message>
    <message>
        <source>Exporter...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Du %1 au %2</source>
        <translation>From %1 to %2</translation>
    </message>
    <message>
        <source>Mesures dans l&apos;intervalle : %1</source>
        <translation>Measures in the range: %1</translation>
    </message>
    <message>
        <source>Aucune courbe affichée</source>
        <translation>No curve displayed</translation>
    </message>
    <message>
        <source>Aucune mesure dans l&apos;intervalle affiché, du %1 au %2</source>
        <translation>No measure in the displayed range, from %1 to %2</translation>
    </message>
    <message>
        <source>%1 est un fichier de la mesure : il n&apos;est pas remplacé</source>
        <translation>%1 is a file of the measurement: it is not replaced</translation>
    </message>
    <message>
        <source>Export terminé : %1 mesures dans %2</source>
        <translation>Export complete: %1 measures in %2</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Exposition</name>
    <message>
        <source>Exposition et profil horaire</source>
        <translation>Exposure and hourly profile</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Profil horaire :</source>
        <translation>Hourly profile:</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Points exclus</source>
        <translation>Points left out</translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Moyenne pendant l&apos;occupation</source>
        <translation>Mean while occupied</translation>
    </message>
    <message>
        <source>Mesures pendant l&apos;occupation</source>
        <translation>Measures while occupied</translation>
    </message>
    <message>
        <source>Moyenne hors occupation</source>
        <translation>Mean while unoccupied</translation>
    </message>
    <message>
        <source>Mesures hors occupation</source>
        <translation>Measures while unoccupied</translation>
    </message>
    <message>
        <source>Rapport occupation / moyenne</source>
        <translation>Ratio occupied / mean</translation>
    </message>
    <message>
        <source>Valeur la plus haute</source>
        <translation>Highest value</translation>
    </message>
    <message>
        <source>Instant de la valeur la plus haute</source>
        <translation>Time of the highest value</translation>
    </message>
    <message>
        <source>Au-dessus du niveau de référence</source>
        <translation>Above the reference level</translation>
    </message>
    <message>
        <source>Radon %1</source>
        <translation>Radon %1</translation>
    </message>
    <message>
        <source>Mesures du %1 au %2</source>
        <translation>Measures from %1 to %2</translation>
    </message>
    <message>
        <source>%1 point(s) placé(s) à zéro par le chargeur (rupture de numérotation ou instant illisible) laissé(s) de côté</source>
        <translation>%1 zero point(s) placed by the loader (numbering break or unreadable time) left out</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Fusion</name>
    <message>
        <source>Ajouter un fichier à fusionner :</source>
        <translation>Add a file to merge:</translation>
    </message>
    <message>
        <source>Fichier de destination :</source>
        <translation>Destination file:</translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Fusionner</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Conversion terminée</source>
        <translation>Conversion finished</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Gsm</name>
    <message>
        <source> Connexion Modem</source>
        <translation> Modem Connection</translation>
    </message>
    <message>
        <source>Sélectionnez un instrument :</source>
        <translation>Select an instrument:</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Connecter</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Vous devez tout d&apos;abord créer un nouvel appareil.<byte value="xd"/>
Pour cela, allez dans le menu Communications, sur l&apos;onglet &quot;Liste des appareils&quot;.</source>
        <translation>You must first create a new device.<byte value="xd"/>
To do so, go to the Communications menu, on the &quot;Device List&quot; tab.</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Hourdate</name>
    <message>
        <source>Date et Heure</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>Horloge Système</source>
        <translation>System Clock</translation>
    </message>
    <message>
        <source>Horloge Sonde</source>
        <translation>Probe Clock</translation>
    </message>
    <message>
        <source>Utiliser l&apos;heure système</source>
        <translation>Use the system time</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Modifier</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Conserver</source>
        <translation>&amp;Keep</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Init</name>
    <message>
        <source>Sonde n°</source>
        <translation>Probe no.</translation>
    </message>
    <message>
        <source> Modèle </source>
        <translation> Model </translation>
    </message>
    <message>
        <source>Version Soft</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>Type de Sonde</source>
        <translation>Probe Type</translation>
    </message>
    <message>
        <source> Batterie </source>
        <translation> Battery </translation>
    </message>
    <message>
        <source>Coefficient Batterie</source>
        <translation>Battery Coefficient</translation>
    </message>
    <message>
        <source>Tension minimale (Volts)</source>
        <translation>Minimum voltage (Volts)</translation>
    </message>
    <message>
        <source>Référence (Volts)</source>
        <translation>Reference (Volts)</translation>
    </message>
    <message>
        <source> Maintenance </source>
        <translation> Maintenance </translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation>Last maintenance</translation>
    </message>
    <message>
        <source>Intervalle (années)</source>
        <translation>Interval (years)</translation>
    </message>
    <message>
        <source>Prochaine maintenance</source>
        <translation>Next maintenance</translation>
    </message>
    <message>
        <source> Mesures </source>
        <translation> Measures </translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation>Number of measures</translation>
    </message>
    <message>
        <source>Période d&apos;acquisition en minutes</source>
        <translation>Acquisition period in minutes</translation>
    </message>
    <message>
        <source>Lancement le</source>
        <translation>Start on</translation>
    </message>
    <message>
        <source>à</source>
        <translation>at</translation>
    </message>
    <message>
        <source>Radon 1</source>
        <translation>Radon 1</translation>
    </message>
    <message>
        <source>Radon 2</source>
        <translation>Radon 2</translation>
    </message>
    <message>
        <source>Radon 3</source>
        <translation>Radon 3</translation>
    </message>
    <message>
        <source>Coef Radon</source>
        <translation>Radon coef.</translation>
    </message>
    <message>
        <source>Bruit de fond</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Temps de détermination du bruit de fond</source>
        <translation>Background determination time</translation>
    </message>
    <message>
        <source>Alarmes</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Seuil d&apos;alarme 1</source>
        <translation>Alarm threshold 1</translation>
    </message>
    <message>
        <source>Seuil d&apos;alarme 2</source>
        <translation>Alarm threshold 2</translation>
    </message>
    <message>
        <source>Ajustement Pression</source>
        <translation>Pressure Adjustment</translation>
    </message>
    <message>
        <source>(mBar)</source>
        <translation>(mBar)</translation>
    </message>
    <message>
        <source>Coefficients Pression</source>
        <translation>Pressure coefficients</translation>
    </message>
    <message>
        <source>Coefficient Température</source>
        <translation>Temperature Coefficient</translation>
    </message>
    <message>
        <source>Température de mise en route chauffage (°C)</source>
        <translation>Heating switch-on temperature (°C)</translation>
    </message>
    <message>
        <source>Coefficient de pluviométrie</source>
        <translation>Rainfall coefficient</translation>
    </message>
    <message>
        <source>(mm H2O / Impulsion)</source>
        <translation>(mm H2O / pulse)</translation>
    </message>
    <message>
        <source>Coefficients Humidité</source>
        <translation>Humidity coefficients</translation>
    </message>
    <message>
        <source>Type de connexion</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Fonctionnement GSM</source>
        <translation>GSM operation</translation>
    </message>
    <message>
        <source>( Augmente l&apos;autonomie de
la  sonde  en  réduisant  la
consommation en courant )</source>
        <translation>( Extends the probe&apos;s
battery life by reducing
its current consumption )</translation>
    </message>
    <message>
        <source>Plage de fonctionnement :</source>
        <translation>Operating range:</translation>
    </message>
    <message>
        <source>Mise en marche de</source>
        <translation>Switched on from</translation>
    </message>
    <message>
        <source>h à</source>
        <translation>h to</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>Uniquement les jours suivants :</source>
        <translation>Only on the following days:</translation>
    </message>
    <message>
        <source>Initialisation</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <source>  Général  </source>
        <translation>  General  </translation>
    </message>
    <message>
        <source>    Radon    </source>
        <translation>    Radon    </translation>
    </message>
    <message>
        <source>   Pression   </source>
        <translation>   Pressure   </translation>
    </message>
    <message>
        <source> Temperature </source>
        <translation> Temperature </translation>
    </message>
    <message>
        <source>  Humidite  </source>
        <translation>  Humidity  </translation>
    </message>
    <message>
        <source> Option GSM </source>
        <translation> GSM option </translation>
    </message>
    <message>
        <source> Commentaires </source>
        <translation> Comments </translation>
    </message>
    <message>
        <source>Câble uniquement</source>
        <translation>Cable only</translation>
    </message>
    <message>
        <source>GSM ou câble</source>
        <translation>GSM or cable</translation>
    </message>
    <message>
        <source>Toujours actif</source>
        <translation>Always on</translation>
    </message>
    <message>
        <source>Programmé</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>Lundi</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Mardi</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Mercredi</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Jeudi</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Vendredi</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>Samedi</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Dimanche</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Sauver</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Ecriture</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>INITIALISATION</source>
        <translation>INITIALISATION</translation>
    </message>
    <message>
        <source>ANNULER</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Fichier Paramètres (*.par)</source>
        <translation>Parameter file (*.par)</translation>
    </message>
    <message>
        <source>un nombre positif de %1 caractères au plus, avec le point ou la virgule décimale</source>
        <translation>a positive number of at most %1 characters, with the decimal point or comma</translation>
    </message>
    <message>
        <source>un nombre de %1 caractères au plus, avec son signe, le point ou la virgule décimale et un exposant E</source>
        <translation>a number of at most %1 characters, with its sign, the decimal point or comma and an E exponent</translation>
    </message>
    <message>
        <source>un nombre de %1 caractères au plus, avec son signe, le point ou la virgule décimale et trois décimales</source>
        <translation>a number of at most %1 characters, with its sign, the decimal point or comma and three decimals</translation>
    </message>
    <message>
        <source>un nombre entier positif de %1 chiffres au plus</source>
        <translation>a positive whole number of at most %1 digits</translation>
    </message>
    <message>
        <source>un nombre entier de %1 caractères au plus, avec son signe</source>
        <translation>a whole number of at most %1 characters, with its sign</translation>
    </message>
    <message>
        <source>%1 caractères au plus</source>
        <translation>at most %1 characters</translation>
    </message>
    <message>
        <source>des chiffres à leur place</source>
        <translation>digits in their places</translation>
    </message>
    <message>
        <source>Caractère refusé : « %1 » accepte %2.</source>
        <translation>Character refused: “%1” accepts %2.</translation>
    </message>
    <message>
        <source>Par modem GSM, l&apos;initialisation n&apos;envoie à la sonde que la période d&apos;acquisition : ses autres paramètres restent tels qu&apos;ils sont affichés.</source>
        <translation>Over a GSM call the initialisation sends the probe its acquisition period only: its other parameters stay as they are shown.</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Interval</name>
    <message>
        <source>Lecture Partielle</source>
        <translation>Partial Reading</translation>
    </message>
    <message>
        <source>  Sélection de la plage de mesures à lire :</source>
        <translation>  Select the range of measures to read:</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>au  </source>
        <translation>to  </translation>
    </message>
    <message>
        <source>ANNULER</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Main</name>
    <message>
        <source> Fichier </source>
        <translation> File </translation>
    </message>
    <message>
        <source>Répertoire par Défaut</source>
        <translation>Default Directory</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Anglais</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Francais</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Enregistrer Sous</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Valeurs Calculées</source>
        <translation>Calculated Values</translation>
    </message>
    <message>
        <source>Valeurs Brutes</source>
        <translation>Raw Values</translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source> Sonde </source>
        <translation> Probe </translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Partielle</source>
        <translation>Partial</translation>
    </message>
    <message>
        <source>Complète</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Initialisation</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <source>Paramétrage</source>
        <translation>Parameter Setting</translation>
    </message>
    <message>
        <source>Arrêt Sonde</source>
        <translation>Stop Probe</translation>
    </message>
    <message>
        <source>Communications</source>
        <translation>Communications</translation>
    </message>
    <message>
        <source> Affichage </source>
        <translation> Display </translation>
    </message>
    <message>
        <source> Activité Volumique </source>
        <translation> Volumetric Activity </translation>
    </message>
    <message>
        <source> Paramètres </source>
        <translation> Parameters </translation>
    </message>
    <message>
        <source> Maintenance </source>
        <translation> Maintenance </translation>
    </message>
    <message>
        <source>      ?      </source>
        <translation>      ?      </translation>
    </message>
    <message>
        <source>A Propos de ...</source>
        <translation>About ...</translation>
    </message>
    <message>
        <source>MODE : Modem (GSM)</source>
        <translation>MODE : Modem (GSM)</translation>
    </message>
    <message>
        <source>MODE : RS232 (Câble)</source>
        <translation>MODE : RS232 (Cable)</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Déconnexion</source>
        <translation>Disconnection</translation>
    </message>
    <message>
        <source>Fichier Invalide.</source>
        <translation>Invalid file.</translation>
    </message>
    <message>
        <source>Extraction des données...</source>
        <translation>Extracting the data...</translation>
    </message>
    <message>
        <source>Calcul des valeurs...</source>
        <translation>Calculating the values...</translation>
    </message>
    <message>
        <source>Erreur de continuité. Recommencer la lecture.</source>
        <translation>Continuity error. Read again.</translation>
    </message>
    <message>
        <source>Voulez-vous quitter l&apos;application ?</source>
        <translation>Do you want to quit the application?</translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant de quitter l&apos;application ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before quitting the application?</translation>
    </message>
    <message>
        <source>Format de fichier inconnu</source>
        <translation>Unknown file format</translation>
    </message>
    <message>
        <source>Capture Hyperterminal (*txt) (*.txt *.TXT)</source>
        <translation>Hyperterminal capture (*txt) (*.txt *.TXT)</translation>
    </message>
    <message>
        <source>Depuis un fichier…</source>
        <translation>Since a file…</translation>
    </message>
    <message>
        <source>Exporter l&apos;intervalle affiché…</source>
        <translation>Export displayed range…</translation>
    </message>
    <message>
        <source>Paramètres de la sonde</source>
        <translation>Probe parameters</translation>
    </message>
    <message>
        <source>Qualité des données</source>
        <translation>Data quality</translation>
    </message>
    <message>
        <source>Rapport de mesure…</source>
        <translation>Measurement report…</translation>
    </message>
    <message>
        <source>Exposition</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Les mesures en cours n&apos;ont pas été sauvegardées.
<byte value="xd"/>Voulez-vous les sauvegarder avant d&apos;ouvrir le fichier ?</source>
        <translation>The current measures have not been saved.
<byte value="xd"/>Do you want to save them before quitting the application?</translation>
    </message>
    <message>
        <source>Archive…</source>
        <translation>Archive…</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Online</name>
    <message>
        <source>Attention. La connexion modem est toujours active.</source>
        <translation>Warning. The modem connection is still active.</translation>
    </message>
    <message>
        <source>Voulez-vous terminer la connexion ?</source>
        <translation>Do you want to end the connection?</translation>
    </message>
    <message>
        <source>Oui</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Non</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Password</name>
    <message>
        <source>Talvex 2 - Identification</source>
        <translation>Talvex 2 - Identification</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Popup</name>
    <message>
        <source>Calcul des valeurs en cours...</source>
        <translation>Calculating the values...</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Port</name>
    <message>
        <source>Communications</source>
        <translation>Communications</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Modem Local</source>
        <translation>Local Modem</translation>
    </message>
    <message>
        <source> Liste des Appareils</source>
        <translation> Device List</translation>
    </message>
    <message>
        <source>Type de connexion</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Directe (câble)</source>
        <translation>Direct (cable)</translation>
    </message>
    <message>
        <source>Par Modem GSM</source>
        <translation>By GSM Modem</translation>
    </message>
    <message>
        <source>Vitesse</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Chaîne d&apos;initialisation</source>
        <translation>Initialisation string</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Pas de réponse.
<byte value="xd"/>Vérifiez que la sonde est connectée</source>
        <translation>No answer.
<byte value="xd"/>Check that the probe is connected</translation>
    </message>
    <message>
        <source>Réponse incorrecte. Recommencer la</source>
        <translation>Incorrect answer. Try again</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Sauver</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Appareils :</source>
        <translation>Devices:</translation>
    </message>
    <message>
        <source>Nom :</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Numéro de téléphone :</source>
        <translation>Telephone number:</translation>
    </message>
    <message>
        <source>Commentaires :</source>
        <translation>Comments:</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Le répertoire est plein : il contient déjà %1 appareils.
<byte value="xd"/>Supprimez un appareil avant d&apos;en ajouter un autre.</source>
        <translation>The directory is full: it already holds %1 devices.
<byte value="xd"/>Delete a device before adding another one.</translation>
    </message>
    <message>
        <source>Supprimer l&apos;élément %1 ?</source>
        <translation>Delete the item %1?</translation>
    </message>
    <message>
        <source>Modem Config File (*.rtc);;Modem Text File (*.txt)</source>
        <translation>Modem Config File (*.rtc);;Modem Text File (*.txt)</translation>
    </message>
    <message>
        <source>Composer un indicatif (Standard)</source>
        <translation>Dial a prefix (Switchboard)</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Print</name>
    <message>
        <source>Impression</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Imprimer les courbes avec le commentaire suivant :</source>
        <translation>Print the curves with the following comment:</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Qualite</name>
    <message>
        <source>Ligne</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Détails</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Tension pile</source>
        <translation>Battery voltage</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Radon 1</source>
        <translation>Radon 1</translation>
    </message>
    <message>
        <source>Radon 2</source>
        <translation>Radon 2</translation>
    </message>
    <message>
        <source>Radon 3</source>
        <translation>Radon 3</translation>
    </message>
    <message>
        <source>Pluviométrie</source>
        <translation>Rainfall</translation>
    </message>
    <message>
        <source>Etat</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Qualité des données</source>
        <translation>Data quality</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Lecture de la sonde</source>
        <translation>Probe reading</translation>
    </message>
    <message>
        <source>Capture : %1 (lignes du fichier .bm2 qui en est tiré)</source>
        <translation>Capture: %1 (lines of the .bm2 file made from it)</translation>
    </message>
    <message>
        <source>Fichier : %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Aucune mesure chargée.</source>
        <translation>No measurement loaded.</translation>
    </message>
    <message>
        <source>Aucune anomalie : les %1 mesures ont été chargées telles que le fichier les donne.</source>
        <translation>No findings: the %1 measures were loaded as the file gives them.</translation>
    </message>
    <message>
        <source>%1 constat(s) sur %2 mesures : %3 rupture(s) de numérotation, %4 valeur(s) illisible(s), %5 humidité remplacée, %6 instant(s) illisible(s), %7 instant(s) en arrière.</source>
        <translation>%1 finding(s) in %2 measures: %3 numbering break(s), %4 unreadable value(s), %5 humidity replaced, %6 unreadable instant(s), %7 instant(s) going backwards.</translation>
    </message>
    <message>
        <source>Les %1 derniers ne sont pas listés.</source>
        <translation>The last %1 are not listed.</translation>
    </message>
    <message>
        <source>Rupture de numérotation</source>
        <translation>Numbering break</translation>
    </message>
    <message>
        <source>Valeur illisible</source>
        <translation>Unreadable value</translation>
    </message>
    <message>
        <source>Humidité remplacée</source>
        <translation>Humidity replaced</translation>
    </message>
    <message>
        <source>Instant illisible</source>
        <translation>Unreadable instant</translation>
    </message>
    <message>
        <source>Instant en arrière</source>
        <translation>Instant going backwards</translation>
    </message>
    <message>
        <source>%1 j %2 h %3 min</source>
        <translation>%1 d %2 h %3 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Mesure %1 puis mesure %2 : %3 mesure(s) manquante(s), écart : %4 ; %5 ligne(s) remplacée(s) par des points à zéro</source>
        <translation>Measure %1 then measure %2: %3 measure(s) missing, gap: %4; %5 line(s) replaced by zero points</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1 : valeur absente, remplacée par la précédente (%2)</source>
        <translation>%1: value missing, replaced by the previous one (%2)</translation>
    </message>
    <message>
        <source>%1 : « %2 » illisible, remplacé par la valeur précédente (%3)</source>
        <translation>%1: “%2” unreadable, replaced by the previous value (%3)</translation>
    </message>
    <message>
        <source>Humidité de la première mesure (%1) remplacée par celle de la deuxième (%2)</source>
        <translation>The first measure&apos;s humidity (%1) replaced by the second&apos;s (%2)</translation>
    </message>
    <message>
        <source>Date et heure « %1 » illisibles : point à zéro placé au %2</source>
        <translation>Date and time “%1” unreadable: zero point placed at %2</translation>
    </message>
    <message>
        <source>%1, antérieur au %2 de la ligne %3 (retour de %4)</source>
        <translation>%1, before %2 on line %3 (back by %4)</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Rapport</name>
    <message>
        <source>Document PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Rapport de mesure</source>
        <translation>Measurement report</translation>
    </message>
    <message>
        <source>Lieu :</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Enregistrer...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 est un fichier de la mesure : il n&apos;est pas remplacé</source>
        <translation>%1 is a file of the measurement: it is not replaced</translation>
    </message>
    <message>
        <source>Rapport enregistré : %1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>Client :</source>
        <translation>Client:</translation>
    </message>
    <message>
        <source>Adresse du client :</source>
        <translation>Client&apos;s address:</translation>
    </message>
    <message>
        <source>Bâtiment :</source>
        <translation>Building:</translation>
    </message>
    <message>
        <source>Étage :</source>
        <translation>Floor:</translation>
    </message>
    <message>
        <source>Pièce :</source>
        <translation>Room:</translation>
    </message>
    <message>
        <source>Opérateur :</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>Conditions observées :</source>
        <translation>Conditions observed:</translation>
    </message>
    <message>
        <source>Ce que l&apos;opérateur a observé pendant la mesure : chauffage, ventilation, occupation</source>
        <translation>What the operator observed during the measurement: heating, ventilation, occupancy</translation>
    </message>
    <message>
        <source>Rapport n° %1 enregistré : %2</source>
        <translation>Report no. %1 saved: %2</translation>
    </message>
    <message>
        <source>Vide : l&apos;opérateur de la section REPORT de Talvex2.ini</source>
        <translation>Empty: the operator of the REPORT section of Talvex2.ini</translation>
    </message>
</context>
<context>
    <name>talvex::TForm_Read</name>
    <message>
        <source>Lecture Sonde</source>
        <translation>Probe Reading</translation>
    </message>
    <message>
        <source>Lecture des mesures en cours</source>
        <translation>Reading the measures</translation>
    </message>
    <message>
        <source>Recherche des mesures en cours</source>
        <translation>Searching for the measures</translation>
    </message>
    <message>
        <source>Mesures attendues</source>
        <translation>Expected measures</translation>
    </message>
    <message>
        <source>Mesures lues</source>
        <translation>Measures read</translation>
    </message>
    <message>
        <source>(Max)</source>
        <translation>(Max)</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
