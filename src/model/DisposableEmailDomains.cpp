#include "DisposableEmailDomains.h"

using namespace Qt::StringLiterals;

namespace tovella {

const QSet<QString> &disposableEmailDomains()
{
    static const QSet<QString> domains = {
        u"0-mail.com"_s, u"10minutemail.com"_s, u"10minutemail.net"_s, u"20minutemail.com"_s, u"33mail.com"_s,
        u"anonbox.net"_s, u"anonymbox.com"_s, u"armyspy.com"_s, u"burnermail.io"_s, u"byom.de"_s,
        u"cuvox.de"_s, u"dayrep.com"_s, u"deadaddress.com"_s, u"discard.email"_s, u"discardmail.com"_s,
        u"discardmail.de"_s, u"dispostable.com"_s, u"dodgeit.com"_s, u"dodgit.com"_s, u"dropmail.me"_s,
        u"e4ward.com"_s, u"einrot.com"_s, u"emailondeck.com"_s, u"emailsensei.com"_s,
        u"emailtemporario.com.br"_s, u"fakeinbox.com"_s, u"fakemail.net"_s, u"fakemailgenerator.com"_s,
        u"filzmail.com"_s, u"fleckens.hu"_s, u"getairmail.com"_s, u"getnada.com"_s, u"gishpuppy.com"_s,
        u"guerrillamail.biz"_s, u"guerrillamail.com"_s, u"guerrillamail.de"_s, u"guerrillamail.info"_s,
        u"guerrillamail.net"_s, u"guerrillamail.org"_s, u"guerrillamailblock.com"_s, u"gustr.com"_s,
        u"harakirimail.com"_s, u"hmamail.com"_s, u"incognitomail.com"_s, u"incognitomail.org"_s,
        u"inboxalias.com"_s, u"inboxbear.com"_s, u"jetable.org"_s, u"jourrapide.com"_s, u"kasmail.com"_s,
        u"koszmail.pl"_s, u"kurzepost.de"_s, u"letthemeatspam.com"_s, u"lroid.com"_s, u"mail-temporaire.fr"_s,
        u"mailcatch.com"_s, u"maildrop.cc"_s, u"mailexpire.com"_s, u"mailforspam.com"_s, u"mailinator.com"_s,
        u"mailinator.net"_s, u"mailinator2.com"_s, u"mailmetrash.com"_s, u"mailmoat.com"_s,
        u"mailnesia.com"_s, u"mailnull.com"_s, u"mailsac.com"_s, u"mailslurp.com"_s, u"mailtemp.info"_s,
        u"meltmail.com"_s, u"mintemail.com"_s, u"moakt.com"_s, u"mohmal.com"_s, u"mt2015.com"_s,
        u"mvrht.com"_s, u"mytemp.email"_s, u"mytrashmail.com"_s, u"nada.email"_s, u"no-spam.ws"_s,
        u"nospam.ze.tc"_s, u"nowmymail.com"_s, u"objectmail.com"_s, u"onewaymail.com"_s, u"owlymail.com"_s,
        u"pookmail.com"_s, u"proxymail.eu"_s, u"rcpt.at"_s, u"rhyta.com"_s, u"safetymail.info"_s,
        u"sharklasers.com"_s, u"shieldemail.com"_s, u"sneakemail.com"_s, u"sogetthis.com"_s, u"spam4.me"_s,
        u"spambog.com"_s, u"spambox.us"_s, u"spamex.com"_s, u"spamfree24.org"_s, u"spamgourmet.com"_s,
        u"spamhole.com"_s, u"spaml.com"_s, u"spammotel.com"_s, u"spamspot.com"_s, u"superrito.com"_s,
        u"teleworm.us"_s, u"temp-mail.io"_s, u"temp-mail.org"_s, u"tempail.com"_s, u"tempinbox.com"_s,
        u"tempmail.com"_s, u"tempmail.net"_s, u"tempmail.plus"_s, u"tempmailaddress.com"_s,
        u"tempmailo.com"_s, u"tempr.email"_s, u"tempsky.com"_s, u"throwawaymail.com"_s, u"tmail.ws"_s,
        u"tmpmail.net"_s, u"tmpmail.org"_s, u"trash-mail.com"_s, u"trashmail.com"_s, u"trashmail.de"_s,
        u"trashmail.net"_s, u"trbvm.com"_s, u"wegwerfmail.de"_s, u"wegwerfmail.net"_s, u"yopmail.com"_s,
        u"yopmail.fr"_s, u"yopmail.net"_s, u"zetmail.com"_s,
    };
    return domains;
}

} // namespace tovella
