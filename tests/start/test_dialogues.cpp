// The new-setpoint dialog and menu D, opened from the working display.

#include "fixture_start.h"

#include "resources/chaines.h"
#include "resources/idschaines.h"
#include "sim/entreessysteme.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <ctime>

// With UF set to "1" the unit label reads rpm and the hint gives 0...1500 t/min, while typing
// "1.5" beeps once and leaves "15", so the point is refused and "$F15" is the only command sent.
TEST_F(Start, ConsigneEnRpmSansDecimales)
{
    banc.sim.fixer("UF", "1");
    ouvrir();
    ms()->newConsBtn->click();
    QString indication, texte, unite;
    int beeps = 0;
    pendantDialogue([&] {
        newFreqW* d = nf();
        unite = d->Label[1]->text();
        // Beeps are counted as a difference, so only those caused by this typing are compared.
        const int avant = banc.ui.beeps;
        saisir(d->editTxt, "1.5");
        beeps = banc.ui.beeps - avant;
        texte = d->editTxt->text();
        indication = d->panneau1()->text();
        valider(d->editTxt);
    });
    // The simulated clock runs two seconds after the dialog ends, so pending work has run before
    // the commands are checked.
    banc.horloge.avancer(2.0);
    EXPECT_EQ(unite, "[" + texteChaine(ids::rpm) + "]");
    EXPECT_EQ(indication, texteChaine(ids::limites) + " 0...1500 t/min");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(texte, QStringLiteral("15"));
    EXPECT_EQ(banc.sim.commandes, QStringList{"$F15"});
}

// On version 15A a present setpoint of 49.5 shows as "50", the field holds at most 6 characters,
// and typing "75." beeps once.
TEST_F(Start, ConsigneVersion15ArrondieEtCaseDeFermeture)
{
    banc.sim.version = "15A";
    banc.sim.fixer("FT", "49.5");
    ouvrir();
    ms()->newConsBtn->click();
    QString initial;
    int longueur = 0, beeps = 0;
    pendantDialogue([&] {
        newFreqW* d = nf();
        initial = d->editTxt->text();
        const int avant = banc.ui.beeps;
        saisir(d->editTxt, "75.");
        beeps = banc.ui.beeps - avant;
        // The length limit is read after the typing, as the dialog has set it for this version.
        longueur = d->editTxt->maxLength();
        d->close();
    });
    banc.horloge.avancer(2.0);
    EXPECT_EQ(initial, QStringLiteral("50"));
    EXPECT_EQ(longueur, 6);
    EXPECT_EQ(beeps, 1);
    // Closed without its field being left: the present setpoint goes again.
    EXPECT_EQ(banc.sim.commandes, QStringList{"$F49.5"});
    EXPECT_TRUE(banc.ui.messages.empty());
    EXPECT_TRUE(ms()->TimerStart->enabled());
}

// Each showing of the dialog, by the button or its mnemonic, starts in the
// field with its whole text selected: what is typed goes out.
class ConsigneRouverte : public Start, public ::testing::WithParamInterface<bool> {};

TEST_P(ConsigneRouverte, ChaqueSaisieEnvoyee)
{
    banc.sim.fixer("FT", "50");
    ouvrir();
    const QString texte = ms()->newConsBtn->text();
    // The mnemonic is the character after '&' in the button text, uppercased and used as a key
    // code: a text "Ne&w" would give W. Without any '&', indexOf gives -1 and the first character
    // is taken.
    const auto lettre = Qt::Key(texte.at(texte.indexOf(u'&') + 1).toUpper().unicode());
    for (const char* valeur : {"45", "30"}) {
        // Before each showing, wait at most 50 steps of 0.1 s, five simulated seconds, for the
        // button to be enabled again.
        for (int i = 0; i < 50 && !ms()->newConsBtn->isEnabled(); ++i) banc.horloge.avancer(0.1);
        if (GetParam()) {
            // Alt plus the letter only reaches the button through the active main window, so its
            // activation is asserted first.
            ASSERT_TRUE(QTest::qWaitForWindowActive(ms()));
            QTest::keyClick(ms(), lettre, Qt::AltModifier);
            // The mnemonic clicks once the button's press has shown.
            QTest::qWait(150);
        } else {
            ms()->newConsBtn->click();
        }
        pendantDialogue([&, valeur] {
            // Events are processed up to 50 times until the dialog is the active window, so the
            // focus widget read next is the dialog's own.
            for (int i = 0; i < 50 && QApplication::activeWindow() != nf(); ++i) evenements();
            // Typed as a user types, into whatever has the focus.
            if (QWidget* focus = QApplication::focusWidget()) {
                QTest::keyClicks(focus, valeur);
                QTest::keyClick(focus, Qt::Key_Return);
                evenements();
            }
            // A dialog still up after Return is closed, so it cannot stay open into the next
            // round.
            if (nf()->isVisible()) nf()->close();
        });
        banc.horloge.avancer(2.0);
    }
    EXPECT_EQ(banc.sim.commandes, QStringList({"$F45", "$F30"}));
    EXPECT_TRUE(banc.ui.messages.empty());
}

// The two instances are named after the bool: "mnemonique" for the shortcut, "clic" for the plain
// click.
INSTANTIATE_TEST_SUITE_P(Start, ConsigneRouverte, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "mnemonique" : "clic"; });

// With origCons set to 1 the handler shows one information message, sends nothing, leaves the
// dialog hidden and keeps TimerStart enabled.
TEST_F(Start, ConsigneParBornierRefusee)
{
    ouvrir([] {});
    ms()->origCons = 1;
    // The handler is called directly rather than through the button.
    ms()->newConsBtn_Click();
    banc.horloge.avancer(1.0);
    ASSERT_EQ(banc.ui.messages.size(), 1u);
    EXPECT_EQ(banc.ui.messages[0].texte, texteChaine(ids::consigneParBornier));
    EXPECT_EQ(banc.ui.messages[0].icone(), msg::information);
    EXPECT_TRUE(banc.sim.commandes.isEmpty());
    EXPECT_FALSE(nf()->isVisible());
    EXPECT_TRUE(ms()->TimerStart->enabled());
}

// Menu D: each accepted change is stored and sent at once, nothing else.
TEST_F(Start, MenuDEnvoisLimitesEtReprise)
{
    banc.sim.fixer("IN", "20");
    ouvrir();
    ms()->menuDBtn->click();
    QStringList envoyes;
    QString indicationTacc, indicationRefus, indicationPerm, indicationPermExacte;
    std::vector<QString> refus;
    bool vueDuranteOuverture = false;
    pendantMenuD([&] {
        menuD* d = md();
        vueDuranteOuverture = vues().menuD == d;
        EXPECT_FALSE(ms()->TimerStart->enabled());
        // The journal size is taken here so that only entries sent while menu D is open are
        // collected below.
        const int n = banc.sim.journal.size();
        auto champ = [&](const char* nom) { return d->champNomme(QLatin1String(nom)); };

        saisir(champ("editTxtCrtFcc"), "12.5");
        valider(champ("editTxtCrtFcc"));
        // "12.5" is stored in the partition table as "12.50" and shown back with two decimals; it
        // goes out as "$cf12.50".
        EXPECT_EQ(parametresPartitions[31][1].texte(), QStringLiteral("12.50"));
        EXPECT_EQ(champ("editTxtCrtFcc")->text(), QStringLiteral("12.50"));

        saisir(champ("editTxtFiltre"), "0");
        // "0" is accepted and goes out as "$fc0".
        valider(champ("editTxtFiltre"));

        // Unchanged, and 5 where 5.00 shows: nothing.
        saisir(champ("editTxtSBF"), champ("editTxtSBF")->text());
        valider(champ("editTxtSBF"));
        saisir(champ("editTxtTdec"), "5");
        valider(champ("editTxtTdec"));
        EXPECT_EQ(champ("editTxtTdec")->text(), QStringLiteral("5.00"));

        // Acceleration time 5: 4.99 refused by a click into the DC braking
        // time, whose hint the pointer showed on its way.
        saisir(champ("editTxtTacc"), "4.99");
        // The hint is read while the refused 4.99 is still in the field; after the click it must
        // be the same text.
        indicationTacc = d->panneau1()->text();
        systeme::cliquer(champ("editTxtDurFcc"));
        evenements();
        indicationRefus = d->panneau1()->text();
        // The refused value keeps the focus in the acceleration field instead of letting it move
        // to the braking time.
        EXPECT_EQ(QApplication::focusWidget(), champ("editTxtTacc"));
        saisir(champ("editTxtTacc"), "5");
        // "5" equals the shown 5.00, so nothing is sent for it.
        valider(champ("editTxtTacc"));
        // Acceleration time 1.005, shown 1.01: 1 refused.
        parametresPartitions[8][1] = 1.005;
        saisir(champ("editTxtTacc"), "1");
        // "1" lies below the stored 1.005 and is refused; "1.01" then goes out as "$tu1.01".
        valider(champ("editTxtTacc"));
        saisir(champ("editTxtTacc"), "1.01");
        valider(champ("editTxtTacc"));

        // Motor current 12.5: at most 2.5.
        parametresPartitions[3][1] = 12.5;
        saisir(champ("editTxtCrtFccPerm"), "2.51");
        // 2.51 is over 2.5 and refused; 2.5 is accepted and sent as "$cp2.50".
        valider(champ("editTxtCrtFccPerm"));
        saisir(champ("editTxtCrtFccPerm"), "2.5");
        indicationPerm = d->panneau1()->text();
        valider(champ("editTxtCrtFccPerm"));

        // Motor current 12.53: at most 2.506 exactly, and 2.506 goes out
        // within it.
        parametresPartitions[3][1] = 12.53;
        saisir(champ("editTxtCrtFccPerm"), "2.51");
        indicationPermExacte = d->panneau1()->text();
        valider(champ("editTxtCrtFccPerm"));
        saisir(champ("editTxtCrtFccPerm"), "1");
        valider(champ("editTxtCrtFccPerm"));
        saisir(champ("editTxtCrtFccPerm"), "2.506");
        // 2.506 lies within the exact bound and, by the expected list, is sent as "$cp2.50".
        valider(champ("editTxtCrtFccPerm"));

        // Checking box 2 shows the first MCM field and hides Label[12], and sends "$MC2". The
        // second click on it adds no entry, and box 3 sends "$MC3" and hides the field again.
        d->mcmChk[2]->click();
        EXPECT_TRUE(champ("editTxtMcm1")->isVisible());
        EXPECT_FALSE(d->Label[12]->isVisible());
        d->mcmChk[2]->click();
        d->mcmChk[3]->click();
        EXPECT_FALSE(champ("editTxtMcm1")->isVisible());
        // The messages are gathered before the exit attempt, which must add a beep and no message.
        for (const MessageVu& m : banc.ui.messages) refus.push_back(m.texte);
        envoyes = banc.sim.journal.mid(n);

        // Exit clicked while a value goes out: a beep, menu D stays.
        bool essaye = false;
        // The hook clicks Exit once, the first time events run while the link is busy; essaye
        // keeps it from firing again.
        banc.horloge.surEvenements = [&] {
            if (essaye || !liaisonOccupee()) return;
            essaye = true;
            d->ExitBtn->click();
        };
        // This selection starts a send that keeps the link busy and sets off the hook; it comes
        // after the journal was captured, so it is not in the list.
        d->mcmChk[2]->click();
        banc.horloge.surEvenements = {};
        EXPECT_TRUE(essaye);
        EXPECT_EQ(banc.ui.beeps, 1);
        EXPECT_TRUE(d->isVisible());
        // With the link free again, Exit closes menu D.
        d->ExitBtn->click();
    });
    banc.horloge.avancer(0.6);
    EXPECT_TRUE(vueDuranteOuverture);
    EXPECT_EQ(envoyes, QStringList({"$cf12.50", "$fc0", "$tu1.01", "$cp2.50", "$cp1.00", "$cp2.50", "$MC2", "$MC3"}));
    EXPECT_EQ(banc.sim.valeur("Ic"), QStringLiteral("12.50"));
    EXPECT_EQ(indicationTacc, texteChaine(ids::valeurEntre) + "5.00...250 s");
    EXPECT_EQ(indicationRefus, indicationTacc);
    EXPECT_EQ(indicationPerm, texteChaine(ids::valeurEntre) + " 0...2.5 A");
    EXPECT_EQ(indicationPermExacte, texteChaine(ids::valeurEntre) + " 0...2.506 A");
    EXPECT_EQ(refus, std::vector<QString>(4, texteChaine(ids::horsLimites)));
    EXPECT_EQ(vues().menuD, nullptr);
    EXPECT_FALSE(md()->isVisible());
    // Nothing marked modified; the poll resumes.
    EXPECT_FALSE(partParamsModifies[0]);
    EXPECT_FALSE(menuBGenModifie);
    EXPECT_TRUE(ms()->TimerStart->enabled());
    // Over the 1.5 s after leaving, the poll must again ask for FT and AN.
    const QStringList suite = pendant(1.5);
    EXPECT_TRUE(suite.contains("FT"));
    EXPECT_TRUE(suite.contains("AN"));
}

// A shown MCM current longer than the typing limit ("150.25", 5 characters
// typed at most) stays whole when its field takes the focus.
TEST_F(Start, MenuDValeurLongueGardeeAuFocus)
{
    ouvrir();
    ms()->menuDBtn->click();
    QString apresFocus;
    pendantMenuD([&] {
        menuD* d = md();
        d->mcmChk[0]->click();
        QLineEdit* mcm = d->champNomme(QStringLiteral("editTxtMcm1"));
        // The text is set directly, past the 5-character typing limit.
        mcm->setText(QStringLiteral("150.25"));
        // Entering nothing only brings the focus in, so only the field's focus-in handling could
        // change the text.
        saisir(mcm, QString());
        apresFocus = mcm->text();
        d->ExitBtn->click();
    });
    banc.horloge.avancer(0.6);
    EXPECT_EQ(apresFocus, QStringLiteral("150.25"));
}

TEST_F(Start, MenuDAvantVersion16SourceFigee)
{
    banc.sim.version = "15A";
    banc.sim.fixer("PC", "1");
    ouvrir();
    ms()->menuDBtn->click();
    bool actif = true, choisi = false;
    pendantMenuD([&] {
        // actif turns true if either the first source choice or its frame is still enabled.
        actif = md()->origConsChk[0]->isEnabled() || md()->origConsFr->isEnabled();
        choisi = md()->origConsChk[1]->isChecked();
        md()->close();
    });
    banc.horloge.avancer(1.0);
    EXPECT_FALSE(actif);
    EXPECT_TRUE(choisi);
    EXPECT_TRUE(banc.sim.commandes.isEmpty());
    // Closed without Exit: the activation starts the poll again.
    EXPECT_TRUE(ms()->TimerStart->enabled());
    EXPECT_TRUE(pendant(1.5).contains("FT"));
}

// The link lost while a box is up over menu D unloads the window beneath
// it: the program stays idle until the box is dismissed.
TEST_F(Start, MenuDDechargeSousUneBoiteAuRepos)
{
    ouvrir();
    ms()->menuDBtn->click();
    double cpu = -1;
    bool ouverteSousLaBoite = true;
    // The hook runs while a message box is up. The cpu guard makes it act on the first box only.
    banc.ui.pendantMessage = [&](const MessageVu&) {
        if (cpu >= 0) return;
        // The link is lost from inside the box, so menu D is unloaded while the box still covers
        // it.
        banc.port.perdre();
        // The box's own loop, one second.
        const std::clock_t avant = std::clock();
        QEventLoop boite;
        QTimer::singleShot(1000, &boite, &QEventLoop::quit);
        boite.exec();
        // CPU time spent over one second of waiting: under 0.2 s shows the box's loop sits idle
        // and does not spin.
        cpu = double(std::clock() - avant) / CLOCKS_PER_SEC;
        // The window's visibility is read while the box is still up.
        ouverteSousLaBoite = md()->isVisible();
    };
    pendantMenuD([&] {
        QLineEdit* champ = md()->champNomme(QStringLiteral("editTxtFiltre"));
        // "99" is out of limits for the filter, which yields the one message the test expects.
        saisir(champ, "99");
        valider(champ);
        if (md()->isVisible()) md()->close();
    });
    banc.horloge.avancer(0.6);
    ASSERT_EQ(banc.ui.messages.size(), 1u);
    EXPECT_EQ(banc.ui.messages[0].texte, texteChaine(ids::horsLimites));
    EXPECT_FALSE(ouverteSousLaBoite);
    EXPECT_GE(cpu, 0);
    EXPECT_LT(cpu, 0.2);
    EXPECT_FALSE(md()->isVisible());
    EXPECT_FALSE(f->onLineChk());
}
